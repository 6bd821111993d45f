#!/usr/bin/env bash
# Whole-process time of a sheet of exercises with and without their answers:
#   scripts/bench_exercise.sh [ROUNDS] [COUNT]     (default 9 rounds of 100000 exercises)
# Then bench/sheet_answers splits the answer search's share by type.
# Each round runs both commands once, in a new random order, so that both see
# the same stretch of the machine's changing speed. Prints the median time of
# each and the median of the per-round ratios with its range.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-9}"
count="${2:-100000}"

cmake --preset default >/dev/null
cmake --build --preset default -j 6 --target bitlayout-cli sheet_answers >/dev/null
cli=build/default/cli/bitlayout-cli
out=build/default/bench/results
mkdir -p "$out"
: >"$out/exercise.txt"

ms() {  # wall time of one run, in milliseconds
  local start end
  start=$(date +%s%N)
  "$cli" exercise --count "$count" "$@" >/dev/null
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}

"$cli" exercise --count 1 --answers >/dev/null  # warm the page cache
for _ in $(seq 1 "$rounds"); do
  if (( RANDOM % 2 )); then
    plain=$(ms); answers=$(ms --answers)
  else
    answers=$(ms --answers); plain=$(ms)
  fi
  echo "$plain $answers" >>"$out/exercise.txt"
done

awk -v count="$count" '
  function sort(a, n,   i, j, v) { for (i = 2; i <= n; i++) { v = a[i]; for (j = i - 1; j > 0 && a[j] > v; j--) a[j + 1] = a[j]; a[j + 1] = v } }
  { n++; p[n] = $1; a[n] = $2; r[n] = $1 ? $2 / $1 : 0 }
  END {
    sort(p, n); sort(a, n); sort(r, n); m = int((n + 1) / 2)
    printf "exercise --count %d               %8d ms (median of %d rounds)\n", count, p[m], n
    printf "exercise --count %d --answers     %8d ms, %.2f us per exercise\n", count, a[m], a[m] * 1000 / count
    printf "ratio answers / plain, per round  %8.2f (range %.2f-%.2f)\n", r[m], r[1], r[n]
  }' "$out/exercise.txt"
build/default/bench/sheet_answers "$count" 3
