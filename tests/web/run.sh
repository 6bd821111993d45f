#!/usr/bin/env bash
# The web page's tests in headless Chromium and in headless Firefox (ctest's
# test_web). A browser that is missing (or its driver, selenium) or cannot
# start here is said and left out; when neither runs, or emscripten is
# missing, exits 77, which ctest reports as skipped; --check only does that.
#   tests/web/run.sh [--check | path/to/native/bitlayout-cli]
set -euo pipefail
check=0
cli=build/default/cli/bitlayout-cli
if [ "${1:-}" = "--check" ]; then check=1; elif [ -n "${1:-}" ]; then cli="$1"; fi
cli="$(realpath -m "$cli")"
cd "$(dirname "$0")/../.."

if ! command -v emcmake >/dev/null; then
  echo "SKIPPED: the web page's tests; not installed: emscripten (scripts/setup.sh --web installs it)"
  exit 77
fi

# A browser that is installed but cannot start on this machine (no
# namespaces for its sandbox, a broken shared library) is a machine's
# limit, not the page's fault: say so and leave it out.
chromium_skip=""
missing=()
[ -x /usr/bin/chromium ] || missing+=(chromium)
[ -x /usr/bin/chromedriver ] || missing+=(chromium-driver)
/usr/bin/python3 -c 'import selenium' 2>/dev/null || missing+=(python3-selenium)
if [ "${#missing[@]}" -ne 0 ]; then
  chromium_skip="not installed: ${missing[*]} (scripts/setup.sh --web installs them)"
else
  sandbox=()
  if [ "$(id -u)" -eq 0 ]; then sandbox=(--no-sandbox); fi
  profile="$(mktemp -d)"
  if ! probe="$(timeout 60 /usr/bin/chromium --headless --disable-gpu --disable-quic --no-first-run \
                  --disable-background-networking --disable-component-update --disable-sync "${sandbox[@]}" \
                  --user-data-dir="$profile" \
                  --dump-dom 'data:text/html,<p>ok</p>' 2>&1)" || [[ "$probe" != *"<p>ok</p>"* ]]; then
    chromium_skip="Chromium does not start here: $(printf '%s' "$probe" | tail -n 3)"
  fi
  rm -rf "$profile"
fi
# Firefox has no driver package: tests/web/firefox.py speaks to its own
# remote agent, and says why when it cannot.
firefox_skip="$(cd tests/web && timeout 120 /usr/bin/python3 -c 'import firefox; print(firefox.starts() or "")' 2>&1)" \
  || firefox_skip="Firefox does not start here: $(printf '%s' "$firefox_skip" | tail -n 3)"

if [ -n "$chromium_skip" ]; then echo "SKIPPED: the web page's tests in Chromium; $chromium_skip"; fi
if [ -n "$firefox_skip" ]; then echo "SKIPPED: the web page's tests in Firefox; $firefox_skip"; fi
if [ -n "$chromium_skip" ] && [ -n "$firefox_skip" ]; then exit 77; fi
if [ "$check" -eq 1 ]; then exit 0; fi

BITLAYOUT_WEB_NO_SETUP=1 scripts/web.sh --build-only
export BITLAYOUT_CLI="$cli" BITLAYOUT_WEB_DIR=build/web BITLAYOUT_WEB_OUT=build/web-test
status=0
if [ -z "$chromium_skip" ]; then
  /usr/bin/python3 tests/web/test_page.py || status=1
  echo "Screenshots in build/web-test/"
fi
if [ -z "$firefox_skip" ]; then
  /usr/bin/python3 tests/web/test_firefox.py || status=1
fi
exit "$status"
