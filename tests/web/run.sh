#!/usr/bin/env bash
# The web page's tests in headless Chromium (run by ./test.sh). Says so and
# passes when the browser, its driver, selenium or emscripten is missing.
#   tests/web/run.sh [path/to/native/bitlayout-cli]
set -euo pipefail
cd "$(dirname "$0")/../.."
cli="${1:-build/default/cli/bitlayout-cli}"

missing=()
command -v emcmake >/dev/null || missing+=(emscripten)
[ -x /usr/bin/chromium ] || missing+=(chromium)
[ -x /usr/bin/chromedriver ] || missing+=(chromium-driver)
/usr/bin/python3 -c 'import selenium' 2>/dev/null || missing+=(python3-selenium)
if [ "${#missing[@]}" -ne 0 ]; then
  echo "SKIPPED: the web page's tests; not installed: ${missing[*]} (scripts/setup.sh --web installs them)"
  exit 0
fi

BITLAYOUT_WEB_NO_SETUP=1 scripts/web.sh --build-only
BITLAYOUT_CLI="$cli" BITLAYOUT_WEB_DIR=build/web BITLAYOUT_WEB_OUT=build/web-test \
  /usr/bin/python3 tests/web/test_page.py
echo "Screenshots in build/web-test/"
