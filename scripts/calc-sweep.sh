#!/usr/bin/env bash
# The operations of core/calc against the host's SSE and x87 units (and
# Real against an exact model) on generated pairs: PAIRS per type and
# operation, default a million. Not part of CI; prints every mismatch and
# the pairs where the type's one rounding and the 80-bit way differ.
#   scripts/calc-sweep.sh [PAIRS] [SEED] [THREADS]
set -euo pipefail
cd "$(dirname "$0")/.."
pairs="${1:-1000000}"
seed="${2:-1}"
threads="${3:-$(nproc)}"
cmake --preset default >/dev/null
cmake --build --preset default -j 5 --target calc_sweep
build/default/tests/core/calc_sweep "$pairs" "$seed" "$threads" | tee build/calc-sweep.log
