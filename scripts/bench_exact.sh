#!/usr/bin/env bash
# Exact decimal values: the time of each long expansion, and 5^16445 by
# squaring against 5^13 pass after pass, in rounds. Each round runs every
# figure once, as its own process, in a new random order; the table gives the
# median over the rounds and, for the pair, the median of the per-round
# ratios with their range.
#   scripts/bench_exact.sh [ROUNDS]     (default 9)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-9}"
bash scripts/setup.sh >/dev/null

cmake --preset default >/dev/null
cmake --build --preset default -j 6 --target bench_exact >/dev/null
bench=build/default/bench/bench_exact
out=build/default/bench/results
mkdir -p "$out"
: >"$out/exact.txt"

figures=(BM_pow5_squaring BM_pow5_one_per_pass)
for i in 0 1 2 3 4 5; do figures+=("BM_exactDecimal/$i"); done
for i in 0 1 2; do figures+=("BM_conversionError/$i"); done

for round in $(seq 1 "$rounds"); do
  for f in $(printf '%s\n' "${figures[@]}" | shuf); do
    "$bench" --benchmark_filter="^$f\$" --benchmark_min_time=0.2 --benchmark_format=csv 2>/dev/null |
      awk -F, -v round="$round" 'NR > 1 { gsub(/"/, "", $1); print round, $1, $4, $5, $8 }' >>"$out/exact.txt"
  done
done

awk '
  function sort(a, n,   i, j, v) { for (i = 2; i <= n; i++) { v = a[i]; for (j = i - 1; j > 0 && a[j] > v; j--) a[j + 1] = a[j]; a[j + 1] = v } }
  function median(a, n) { sort(a, n); return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
  { us = $4 == "ns" ? $3 / 1000 : $4 == "ms" ? $3 * 1000 : $3
    t[$2, $1] = us; names[$2] = 1; label[$2] = $5; for (k = 6; k <= NF; k++) label[$2] = label[$2] " " $k
    gsub(/"/, "", label[$2])
    if ($1 > rounds) rounds = $1 }
  END {
    printf "%-24s %-30s %12s\n", "figure", "case", "median us"
    m = 0; for (name in names) order[++m] = name
    sort(order, m)
    for (o = 1; o <= m; o++) {
      name = order[o]; n = 0; for (r = 1; r <= rounds; r++) if ((name, r) in t) v[++n] = t[name, r]
      printf "%-24s %-30s %12.1f\n", name, label[name], median(v, n)
    }
    n = 0
    for (r = 1; r <= rounds; r++) ratio[++n] = t["BM_pow5_squaring", r] / t["BM_pow5_one_per_pass", r]
    sort(ratio, n)
    printf "5^16445, by squaring / by 5^13 per pass: median %.2f, range %.2f-%.2f over %d rounds\n", median(ratio, n), ratio[1], ratio[n], n
  }' "$out/exact.txt"
