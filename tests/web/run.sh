#!/usr/bin/env bash
# The web page's tests in headless Chromium (ctest's test_web). When the
# browser, its driver, selenium or emscripten is missing, says which and
# exits 77, which ctest reports as skipped; --check only does that.
#   tests/web/run.sh [--check | path/to/native/bitlayout-cli]
set -euo pipefail
check=0
cli=build/default/cli/bitlayout-cli
if [ "${1:-}" = "--check" ]; then check=1; elif [ -n "${1:-}" ]; then cli="$1"; fi
cli="$(realpath -m "$cli")"
cd "$(dirname "$0")/../.."

missing=()
command -v emcmake >/dev/null || missing+=(emscripten)
[ -x /usr/bin/chromium ] || missing+=(chromium)
[ -x /usr/bin/chromedriver ] || missing+=(chromium-driver)
/usr/bin/python3 -c 'import selenium' 2>/dev/null || missing+=(python3-selenium)
if [ "${#missing[@]}" -ne 0 ]; then
  echo "SKIPPED: the web page's tests; not installed: ${missing[*]} (scripts/setup.sh --web installs them)"
  exit 77
fi
# A Chromium that is installed but cannot start on this machine (no
# namespaces for its sandbox, a broken shared library) is a machine's
# limit, not the page's fault: say so and skip.
sandbox=()
if [ "$(id -u)" -eq 0 ]; then sandbox=(--no-sandbox); fi
profile="$(mktemp -d)"
if ! probe="$(timeout 60 /usr/bin/chromium --headless --disable-gpu --disable-quic --no-first-run \
                --disable-background-networking --disable-component-update --disable-sync "${sandbox[@]}" \
                --user-data-dir="$profile" \
                --dump-dom 'data:text/html,<p>ok</p>' 2>&1)" || [[ "$probe" != *"<p>ok</p>"* ]]; then
  rm -rf "$profile"
  echo "SKIPPED: the web page's tests; Chromium does not start here: $(printf '%s' "$probe" | tail -n 3)"
  exit 77
fi
rm -rf "$profile"
if [ "$check" -eq 1 ]; then exit 0; fi

BITLAYOUT_WEB_NO_SETUP=1 scripts/web.sh --build-only
BITLAYOUT_CLI="$cli" BITLAYOUT_WEB_DIR=build/web BITLAYOUT_WEB_OUT=build/web-test \
  /usr/bin/python3 tests/web/test_page.py
echo "Screenshots in build/web-test/"
