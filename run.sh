#!/usr/bin/env bash
# Set-up, build and start the program.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh

cmake --preset default -DBITLAYOUT_TESTS=OFF
cmake --build --preset default -j "$(nproc)" --target bitlayout
exec build/default/app/bitlayout "$@"
