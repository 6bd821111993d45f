#!/usr/bin/env bash
# All 2^32 Single bit patterns through the answer search, in parallel over
# the cores: every answer must give its pattern back through push and every
# missing answer must carry the right reason. Not part of CI (about ten
# minutes on 12 threads); docs/answers.md records a run.
#   scripts/answer-sweep.sh [THREADS]          (default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
threads="${1:-$(nproc)}"
cmake --preset default >/dev/null
cmake --build --preset default -j "$(( threads < 6 ? threads : 6 ))" --target answer_sweep
build/default/tests/core/answer_sweep "$threads" | tee build/answer-sweep.log
