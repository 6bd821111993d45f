#!/usr/bin/python3
"""The web page's weight and start in headless Chromium.

Weight: each built file as served and compressed with gzip -9 (what a web host
sends), and the core's module and scripts together. Start: in each round, in
random order, a cold load (cache off) and a warm one (cache on) of the page,
and a cold load of the same page without its scripts (the reference: what
the browser and the machine take for the HTML and CSS alone). Per load the
time from navigation to the first contentful paint and to the page being
ready (core loaded, controls built). Reported: medians with their spread
over the rounds, and the medians of the per-round ratios to the reference,
which hold still when the machine's speed does not.

    bench/web_bench.py BUILT_PAGE_DIR [ROUNDS]
"""
import gzip
import os
import random
import re
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'tests', 'web'))
import chromium  # noqa: E402

SCRIPTS = ['bitlayout-core.wasm', 'bitlayout-core.js', 'core.js', 'app.js']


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


def load(d, url, cached, ready=True):
    d.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': not cached})
    d.get('about:blank')
    d.get(url)
    if ready:
        assert chromium.wait_ready(d) == 'true'
    else:
        d.execute_script("return new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
    return d.execute_script("""
        const paint = performance.getEntriesByName('first-contentful-paint')[0];
        const ready = performance.getEntriesByName('bitlayout-ready')[0];
        return [paint ? paint.startTime : NaN, ready ? ready.startTime : NaN];""")


def spread(values):
    return f'{statistics.median(values):7.1f} ms  (min {min(values):.1f}, max {max(values):.1f})'


def ratio(values):
    return f'{statistics.median(values):5.2f}  (min {min(values):.2f}, max {max(values):.2f})'


def start_times(site, rounds):
    with tempfile.TemporaryDirectory() as work:
        # The reference: the page's HTML and CSS with every script left out.
        reference = os.path.join(work, 'reference')
        os.mkdir(reference)
        shutil.copy(os.path.join(site, 'style.css'), reference)
        with open(os.path.join(site, 'index.html'), encoding='utf-8') as f:
            html = re.sub(r'<script\b[^>]*>.*?</script>', '', f.read(), flags=re.S)
            html = re.sub(r'<link rel="(modulepreload|preload)"[^>]*>', '', html)
        with open(os.path.join(reference, 'index.html'), 'w', encoding='utf-8') as f:
            f.write(html)
        server, url = chromium.serve(site)
        ref_server, ref_url = chromium.serve(reference)
        d = chromium.start(os.path.join(work, 'profile'))
        try:
            chromium.resize(d, 1366, 800)
            d.execute_cdp_cmd('Network.enable', {})
            load(d, url, False)  # the browser's own start-up, not measured
            runs = {'cold': lambda: load(d, url, False), 'warm': lambda: load(d, url, True),
                    'reference': lambda: load(d, ref_url, False, ready=False)}
            got = {name: [] for name in runs}
            for _ in range(rounds):
                order = list(runs)
                random.shuffle(order)
                for name in order:
                    got[name].append(runs[name]())
        finally:
            d.quit()
            server.shutdown()
            ref_server.shutdown()
    print(f'\nstart, {rounds} rounds (median, spread)')
    for name in ['cold', 'warm']:
        print(f'{name} first contentful paint      {spread([p for p, _ in got[name]])}')
        print(f'{name} ready                       {spread([r for _, r in got[name]])}')
    print(f'reference first contentful paint {spread([p for p, _ in got["reference"]])}')
    ref = [p for p, _ in got['reference']]
    for name in ['cold', 'warm']:
        print(f'{name} first paint / reference      {ratio([p / q for (p, _), q in zip(got[name], ref)])}')
        print(f'{name} ready / reference            {ratio([r / q for (_, r), q in zip(got[name], ref)])}')


if __name__ == '__main__':
    site = sys.argv[1]
    weight(site)
    start_times(site, int(sys.argv[2]) if len(sys.argv) > 2 else 15)
