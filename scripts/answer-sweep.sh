#!/usr/bin/env bash
# All 2^32 Single bit patterns through the answer search, in parallel over
# the cores: every answer must give its pattern back through push and every
# missing answer must carry the right reason. Not part of CI (minutes on all
# cores); docs/answers.md records a run.
#   scripts/answer-sweep.sh [THREADS]          (default: all cores)
# With --random, COUNT random finite patterns of a floating type instead,
# each answer's digits beside those of the search over every scale alone
# (they must agree) and each answer converted back:
#   scripts/answer-sweep.sh --random TYPE COUNT [THREADS] [SEED]
# With --digest, one line per 1000 random finite patterns, a digest of their
# answers (text, digits, reason, neighbours): run it on two commits and diff
# the outputs to hold a change of the answer's code to the code before it.
#   scripts/answer-sweep.sh --digest TYPE COUNT [THREADS] [SEED] > FILE
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--digest" ]; then
  shift
  type="${1:?--digest needs a TYPE}"
  count="${2:?--digest needs a COUNT}"
  threads="${3:-$(nproc)}"
  seed="${4:-1}"
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(( threads < 5 ? threads : 5 ))" --target answer_digest >&2
  exec build/default/tests/core/answer_digest "$type" "$count" "$threads" "$seed"
fi
if [ "${1:-}" = "--random" ]; then
  shift
  type="${1:?--random needs a TYPE}"
  count="${2:?--random needs a COUNT}"
  threads="${3:-$(nproc)}"
  seed="${4:-1}"
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(( threads < 5 ? threads : 5 ))" --target answer_compare
  build/default/tests/core/answer_compare "$type" "$count" "$threads" "$seed" | tee "build/answer-compare-$type.log"
  exit "${PIPESTATUS[0]}"
fi
threads="${1:-$(nproc)}"
cmake --preset default >/dev/null
cmake --build --preset default -j "$(( threads < 5 ? threads : 5 ))" --target answer_sweep
build/default/tests/core/answer_sweep "$threads" | tee build/answer-sweep.log
