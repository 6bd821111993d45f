#!/usr/bin/env bash
# The web page's weight and start in headless Chromium (see bench/web_bench.py).
#   scripts/bench-web.sh [ROUNDS]      (default 15)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --build-only >/dev/null
exec /usr/bin/python3 bench/web_bench.py build/web "${1:-15}"
