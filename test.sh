#!/usr/bin/env bash
# Set-up, build and every test, headless.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh --web

werror=OFF
if [ -n "${CI:-}" ]; then werror=ON; fi
cmake --preset default -DBITLAYOUT_WERROR="$werror"
cmake --build --preset default -j "$(nproc)"
ctest --preset default -j "$(nproc)"

echo "== the web page in headless Chromium"
bash tests/web/run.sh build/default/cli/bitlayout-cli
