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
# ctest runs the web page's tests as test_web; say why when it skipped them.
bash tests/web/run.sh --check || true
