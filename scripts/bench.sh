#!/usr/bin/env bash
# Builds and runs every benchmark and prints one summary table:
#   figure, value, reference, ratio (value / reference).
#   scripts/bench.sh [REPETITIONS]     (default 9; medians of randomly interleaved runs)
set -euo pipefail
cd "$(dirname "$0")/.."
reps="${1:-9}"
bash scripts/setup.sh time >/dev/null

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target bench_convert startup_probe bitlayout-cli >/dev/null
out=build/default/bench/results
mkdir -p "$out"

build/default/bench/bench_convert --benchmark_format=csv --benchmark_repetitions="$reps" \
  --benchmark_report_aggregates_only=true --benchmark_min_time=0.05 --benchmark_enable_random_interleaving=true >"$out/convert.csv" 2>/dev/null

# Start-up: time to first paint and peak memory of the probe, median of runs.
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$PWD/$out/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
: >"$out/startup.txt"
for _ in $(seq 1 "$((reps * 2 + 1))"); do
  start=$(date +%s%N)
  build/default/bench/startup_probe 2>/dev/null >"$out/probe.txt"
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000000 )) $(awk '/first_paint_ms/ {print $2}' "$out/probe.txt") $(awk '/peak_rss_kb/ {print $2}' "$out/probe.txt")" >>"$out/startup.txt"
done

# One companion run: the mean over 200 runs.
start=$(date +%s%N)
for _ in $(seq 1 200); do build/default/cli/bitlayout-cli show Double 0.1 >/dev/null; done
end=$(date +%s%N)
cli_us=$(( (end - start) / 200000 ))
cli_rss=$( { /usr/bin/time -f '%M' build/default/cli/bitlayout-cli show Double 0.1 >/dev/null; } 2>&1 || echo 0)

awk -F, -v cli_us="$cli_us" -v cli_rss="$cli_rss" -v startup="$out/startup.txt" '
  function sort(a, n,   i, j, v) { for (i = 2; i <= n; i++) { v = a[i]; for (j = i - 1; j > 0 && a[j] > v; j--) a[j + 1] = a[j]; a[j + 1] = v } }
  function ns(t, unit) { return unit == "us" ? t * 1000 : unit == "ms" ? t * 1e6 : t }
  $1 ~ /_median"?$/ { name = $1; gsub(/"/, "", name); sub(/_median$/, "", name); t[name] = ns($4, $5) }
  function row(figure, value, unit, ref, refvalue) {
    printf "%-44s %10.1f %-3s  %-22s %10.1f  %6.2f\n", figure, value, unit, ref, refvalue, refvalue ? value / refvalue : 0
  }
  END {
    split("Single Real Double Extended Byte ShortInt Word Integer LongInt", types, " ")
    split("strtof strtold strtod strtold strtol strtol strtol strtol strtol", refs, " ")
    printf "%-44s %14s  %-22s %10s  %6s\n", "figure", "value", "reference", "ref value", "ratio"
    for (i = 0; i < 9; i++) row("push " types[i + 1], t["BM_push/" i], "ns", refs[i + 1], t["BM_clibrary/" i])
    row("push Single", t["BM_push/0"], "ns", "fast_float float", t["BM_fast_float/0"])
    row("push Double", t["BM_push/2"], "ns", "fast_float double", t["BM_fast_float/2"])
    row("push, 10^4 characters", t["BM_push_long/10000"], "ns", "10^3 characters", t["BM_push_long/1000"])
    row("push, 10^5 characters", t["BM_push_long/100000"], "ns", "10^4 characters", t["BM_push_long/10000"])
    row("push, 10^6 characters", t["BM_push_long/1000000"], "ns", "10^5 characters", t["BM_push_long/100000"])
    row("ShowBits, ten grids", t["BM_ShowBits_ten_grids"], "ns", "-", 0)
    row("CheckAnswer, ten grids", t["BM_CheckAnswer_ten_grids"], "ns", "-", 0)
    row("exercise (draw and fill)", t["BM_exercise"], "ns", "-", 0)
    n = 0
    while ((getline line < startup) > 0) { split(line, f, " "); n++; wall[n] = f[1] + 0; paint[n] = f[2] + 0; rss[n] = f[3] + 0 }
    sort(wall, n); sort(paint, n); sort(rss, n)
    m = int((n + 1) / 2)
    row("main window: first paint, from main()", paint[m], "ms", "target 150 ms", 150)
    row("main window: process start to exit", wall[m], "ms", "target 150 ms", 150)
    row("main window: peak resident memory", rss[n] / 1024, "MB", "target 40 MB", 40)
    row("bitlayout-cli show, one run", cli_us / 1000, "ms", "target 5 ms", 5)
    row("bitlayout-cli show: peak resident memory", cli_rss / 1024, "MB", "-", 0)
  }' "$out/convert.csv"
