#!/usr/bin/python3
"""The web page's weight and start in headless Chromium.

Weight: each built file as it is and in the two compressed forms the build
made of it (gzip -9 and brotli, what the server sends), and the core's module
and scripts together. Start: in each round, in
random order, a cold load (a first visit: cache off, no service worker) and a
warm one (cache on, the service worker of the earlier loads) of the page,
and a cold load of the same page without its scripts (the reference: what
the browser and the machine take for the HTML and CSS alone). Per load the
time from navigation to the first contentful paint and to the page being
ready (core loaded, controls built), and to the decimal separator shown (worked out
in a task of its own after). Reported: medians with their spread
over the rounds, and the medians of the per-round ratios to the reference,
which hold still when the machine's speed does not.

    bench/web_bench.py BUILT_PAGE_DIR [ROUNDS]
"""
import os
import random
import re
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'tests', 'web'))
import chromium  # noqa: E402

SCRIPTS = ['bitlayout-core.wasm', 'bitlayout-core.js', 'core.js', 'voice.js', 'app.js', 'kit.js']
# "Арифметика" and "Лист заданий": fetched when first opened, never at the start.
ON_DEMAND = ['calc.js', 'calc.css', 'bitlayout-calc.js', 'bitlayout-calc.wasm', 'sheet.js', 'bitlayout-sheet.js',
             'bitlayout-sheet.wasm']


def weight(site):
    rows = []
    for name in sorted(os.listdir(site)):
        if name.endswith(('.gz', '.br')):
            continue
        sizes = [os.path.getsize(os.path.join(site, name + suffix)) if os.path.exists(os.path.join(site, name + suffix))
                 else 0 for suffix in ('', '.gz', '.br')]
        rows.append((name, *sizes))
    print(f'{"file":24} {"bytes":>9} {"gzip -9":>9} {"brotli":>9}')
    for name, raw, gz, br in rows:
        print(f'{name:24} {raw:9} {gz:9} {br:9}')
    for label, keep in (('core and scripts', lambda n: n in SCRIPTS), ('whole page', lambda n: n not in ON_DEMAND),
                        ('on demand', lambda n: n in ON_DEMAND)):
        totals = [sum(r[i] for r in rows if keep(r[0])) for i in (1, 2, 3)]
        print(f'{label:24} {totals[0]:9} {totals[1]:9} {totals[2]:9}')


def load(d, url, cached, ready=True):
    d.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': not cached})
    d.get('about:blank')
    if not cached:
        # A first visit: no service worker and nothing it kept either (the
        # worker of an earlier load would serve every file from its cache).
        origin = url.split('/', 3)
        d.execute_cdp_cmd('Storage.clearDataForOrigin', {'origin': f'{origin[0]}//{origin[2]}',
                                                          'storageTypes': 'service_workers,cache_storage'})
    d.get(url)
    if ready:
        assert chromium.wait_ready(d) == 'true'
        # The decimal separator, which the page works out in a task of its own after ready (a page that
        # shows it at ready has no mark for it, and its figure is nan).
        d.execute_script("""return new Promise((r) => { const look = () =>
            performance.getEntriesByName('bitlayout-separator').length
              || document.getElementById('separator-symbol').textContent ? r() : setTimeout(look, 5); look(); })""")
    # Two frames on, so that the first paint has its entry also where the page was ready before it.
    d.execute_script("return new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
    return d.execute_script("""
        const at = (name) => { const e = performance.getEntriesByName(name)[0]; return e ? e.startTime : NaN; };
        return [at('first-contentful-paint'), at('bitlayout-ready'), at('bitlayout-separator')];""")


def quantile(values, q):
    """The q-quantile of sorted values, between neighbours as scripts/bench.sh takes it."""
    h = (len(values) - 1) * q
    i = int(h)
    return values[i] if i + 1 >= len(values) else values[i] + (h - i) * (values[i + 1] - values[i])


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
    # A page that shows its separator at ready (an earlier build) has no separator figures.
    marked = all(t[2] is not None for name in ['cold', 'warm'] for t in got[name])
    figures = [('first paint', 0), ('ready', 1)] + ([('separator', 2)] if marked else [])
    print(f'\nstart, {rounds} rounds (median, spread)')
    for name in ['cold', 'warm']:
        print(f'{name} first contentful paint      {spread([t[0] for t in got[name]])}')
        print(f'{name} ready                       {spread([t[1] for t in got[name]])}')
        if marked:
            print(f'{name} separator shown             {spread([t[2] for t in got[name]])}')
    print(f'reference first contentful paint {spread([t[0] for t in got["reference"]])}')
    ref = [t[0] for t in got['reference']]
    for name in ['cold', 'warm']:
        for label, i in figures:
            print(f'{name} {label + " / reference":27}{ratio([t[i] / q for t, q in zip(got[name], ref)])}')
    # The rows of scripts/bench.sh --summary: name, median, 10th-90th percentile.
    print()
    for row, i in [('page cold : reference', 1)] + ([('page cold separator : reference', 2)] if marked else []):
        cold = sorted(t[i] / q for t, q in zip(got['cold'], ref))
        print(f'{row}\t{statistics.median(cold):.2f}\t{quantile(cold, 0.1):.2f}\u2013{quantile(cold, 0.9):.2f}')


if __name__ == '__main__':
    site = sys.argv[1]
    weight(site)
    start_times(site, int(sys.argv[2]) if len(sys.argv) > 2 else 15)
