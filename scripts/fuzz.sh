#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a bounded time, all at once.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]     (default 60)
# Prints executions and findings per target; exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bash scripts/setup.sh clang libclang-rt-14-dev

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

targets=(fuzz_push fuzz_integer fuzz_check fuzz_mistake fuzz_exact fuzz_answer fuzz_decode fuzz_cli fuzz_exercise)
work=build/fuzz/run
rm -rf "$work"
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/findings"
  # The seeds stay as committed; what the fuzzer learns goes to the work corpus.
  "build/fuzz/tests/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$work/$t/findings/" "$work/$t/corpus" "tests/fuzz/corpus/$t" \
    >"$work/$t/log" 2>&1 &
done
status=0
wait || true

printf '%-14s %14s %9s\n' target executions findings
for t in "${targets[@]}"; do
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t/log" | grep -o '[0-9]*$' || echo 0)
  findings=$(find "$work/$t/findings" -type f | wc -l)
  printf '%-14s %14s %9s\n' "$t" "${execs:-0}" "$findings"
  if [ "$findings" -ne 0 ] || ! grep -q 'Done [0-9]* runs' "$work/$t/log"; then
    status=1
    echo "--- $t: see $work/$t/log"
    tail -30 "$work/$t/log"
  fi
done
exit "$status"
