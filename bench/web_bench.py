#!/usr/bin/python3
"""The web page's weight and start in headless Chromium.

Weight: each built file as served and compressed with gzip -9 (what a web host
sends), and the core's module and scripts together. Start: for each round, a
cold load (cache off) and a warm one (cache on) in random order; per load the
time from navigation to the first contentful paint and to the page being
ready (core loaded, controls built). Reported: medians with their spread over
the rounds, and the median of the per-round ratios warm / cold.

    bench/web_bench.py BUILT_PAGE_DIR [ROUNDS]
"""
import gzip
import os
import random
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'tests', 'web'))
import chromium  # noqa: E402

SCRIPTS = ['bitlayout-core.wasm', 'bitlayout-core.mjs', 'core.js', 'app.js']


def weight(site):
    rows = []
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), 'rb') as f:
            data = f.read()
        rows.append((name, len(data), len(gzip.compress(data, 9))))
    print(f'{"file":24} {"bytes":>9} {"gzip -9":>9}')
    for name, raw, packed in rows:
        print(f'{name:24} {raw:9} {packed:9}')
    scripts = sum(p for n, _, p in rows if n in SCRIPTS)
    print(f'{"core and scripts":24} {sum(r for n, r, _ in rows if n in SCRIPTS):9} {scripts:9}')
    print(f'{"whole page":24} {sum(r for _, r, _ in rows):9} {sum(p for _, _, p in rows):9}')


def load(d, url, cached):
    d.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': not cached})
    d.get('about:blank')
    d.get(url)
    assert chromium.wait_ready(d) == 'true'
    return d.execute_script("""
        const paint = performance.getEntriesByName('first-contentful-paint')[0];
        const ready = performance.getEntriesByName('bitlayout-ready')[0];
        return [paint ? paint.startTime : NaN, ready.startTime];""")


def spread(values):
    return f'{statistics.median(values):7.1f} ms  (min {min(values):.1f}, max {max(values):.1f})'


def start_times(site, rounds):
    server, url = chromium.serve(site)
    with tempfile.TemporaryDirectory() as profile:
        d = chromium.start(profile)
        try:
            chromium.resize(d, 1366, 800)
            d.execute_cdp_cmd('Network.enable', {})
            load(d, url, False)  # the browser's own start-up, not measured
            got = {False: [], True: []}
            for _ in range(rounds):
                order = [False, True]
                random.shuffle(order)
                for cached in order:
                    got[cached].append(load(d, url, cached))
        finally:
            d.quit()
            server.shutdown()
    print(f'\nstart, {rounds} rounds (median, spread)')
    for cached, name in [(False, 'cold'), (True, 'warm')]:
        print(f'{name} first contentful paint  {spread([p for p, _ in got[cached]])}')
        print(f'{name} ready                   {spread([r for _, r in got[cached]])}')
    ratios = [w[1] / c[1] for w, c in zip(got[True], got[False])]
    print(f'ready, warm / cold: median {statistics.median(ratios):.2f} (min {min(ratios):.2f}, max {max(ratios):.2f})')


if __name__ == '__main__':
    site = sys.argv[1]
    weight(site)
    start_times(site, int(sys.argv[2]) if len(sys.argv) > 2 else 15)
