#!/usr/bin/env bash
# Runs the benchmarks in rounds and prints each figure as the median of its
# per-round ratios with the 10th-90th percentile range (docs/performance.md).
#   scripts/bench.sh [--summary] [ROUNDS]      (default 15 rounds)
#   --summary                one line per ratio: name<TAB>median<TAB>p10–p90
#   BITLAYOUT_BUILD=DIR      time the programs of an existing build directory
#                            (brought up to date, not configured again)
# A round times every candidate once, in a new random order; a ratio is
# taken between two candidates of the same round, because this machine's
# speed drifts by a factor of two between moments.
set -euo pipefail
cd "$(dirname "$0")/.."
summary=0
if [ "${1:-}" = "--summary" ]; then
  summary=1
  shift
fi
rounds="${1:-15}"

if [ -n "${BITLAYOUT_BUILD:-}" ]; then
  build="$BITLAYOUT_BUILD"
  [ -f "$build/CMakeCache.txt" ] || { echo "bench.sh: $build is not a build directory" >&2; exit 64; }
else
  bash scripts/setup.sh time >/dev/null
  build=build/default
  cmake --preset default >/dev/null
fi
targets=(bench_rounds bench_answer_rounds bench_spawn bitlayout-cli)
gui=0
if grep -q '^BITLAYOUT_GUI:BOOL=ON' "$build/CMakeCache.txt"; then
  gui=1
  targets+=(startup_probe)
fi
cmake --build "$build" -j 6 --target "${targets[@]}" >/dev/null
out="$build/bench/results"
mkdir -p "$out"

"$build/bench/bench_rounds" "$rounds" >"$out/rounds.tsv" 2>/dev/null
"$build/bench/bench_answer_rounds" "$rounds" >>"$out/rounds.tsv" 2>/dev/null

cli="$build/cli/bitlayout-cli"
python_struct="import struct; print(' '.join(f'{b:02X}' for b in struct.pack('<d', float('0.1'))))"
spawned=(-- "/bin/true" /bin/true -- "cli show" "$cli" show --format hex Double 0.1)
if command -v python3 >/dev/null; then spawned+=(-- "python3 struct" python3 -c "$python_struct"); fi
"$build/bench/bench_spawn" "$rounds" 20 "${spawned[@]}" >>"$out/rounds.tsv"
# A sheet of 10000 exercises with and without its answers, whole processes.
"$build/bench/bench_spawn" "$rounds" 2 -- "exercise" "$cli" exercise --count 10000 \
  -- "exercise --answers" "$cli" exercise --count 10000 --answers >>"$out/rounds.tsv"

# The main window: time to first paint and peak memory, median of runs.
: >"$out/startup.txt"
if [ "$gui" -eq 1 ]; then
  export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$PWD/$out/runtime"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  for _ in $(seq 1 9); do
    start=$(date +%s%N)
    "$build/bench/startup_probe" 2>/dev/null >"$out/probe.txt"
    end=$(date +%s%N)
    echo "$(((end - start) / 1000000)) $(awk '/first_paint_ms/ {print $2}' "$out/probe.txt") $(awk '/peak_rss_kb/ {print $2}' "$out/probe.txt")" >>"$out/startup.txt"
  done
fi
cli_rss=$({ /usr/bin/time -f '%M' "$cli" show Double 0.1 >/dev/null; } 2>&1 || echo 0)

# Figures: "name|candidate|reference"; the ratio is candidate / reference.
# Without a reference the figure is the candidate itself, in microseconds.
figures=(
  "answer Single : to_chars|answer Single|to_chars Single"
  "answer Double : to_chars|answer Double|to_chars Double"
  "answer Real : to_chars|answer Real|to_chars Real"
  "answer Extended : to_chars|answer Extended|to_chars Extended"
  "answer Extended slowest µs|answer Extended slowest|"
  "push Single : strtof|push Single|strtof"
  "push Real : strtold|push Real|strtold"
  "push Double : strtod|push Double|strtod"
  "push Extended : strtold|push Extended|strtold"
  "push Byte : strtol|push Byte|strtol"
  "push ShortInt : strtol|push ShortInt|strtol"
  "push Word : strtol|push Word|strtol"
  "push Integer : strtol|push Integer|strtol"
  "push LongInt : strtol|push LongInt|strtol"
  "push Single : fast_float|push Single|fast_float Single"
  "push Double : fast_float|push Double|fast_float Double"
  "long 4000 digits : strtod|push long digits 4000|strtod long digits 4000"
  "long 10^6 digits : strtod|push long digits 10^6|strtod long digits 10^6"
  "long 10^6 sparse digits : strtod|push long sparse 10^6|strtod long sparse 10^6"
  "long 10^6 zeros : strtod|push long zeros 10^6|strtod long zeros 10^6"
  "long 10^5 : 10^4 zeros|push long zeros 10^5|push long zeros 10^4"
  "long 10^6 : 10^5 zeros|push long zeros 10^6|push long zeros 10^5"
  "show 10^5 : 10^4 zeros|show zeros 10^5|show zeros 10^4"
  "show 10^6 : 10^5 zeros|show zeros 10^6|show zeros 10^5"
  "exercise --answers : without|exercise --answers|exercise"
  "cli show : /bin/true|cli show|/bin/true"
  "cli show : python3 struct|cli show|python3 struct"
)
printf '%s\n' "${figures[@]}" >"$out/figures.txt"

awk -F'\t' -v summary="$summary" -v figures="$out/figures.txt" -v startup="$out/startup.txt" \
  -v cli_rss="$cli_rss" -v rounds="$rounds" '
  function sort(a, n,   i, j, v) { for (i = 2; i <= n; i++) { v = a[i]; for (j = i - 1; j > 0 && a[j] > v; j--) a[j + 1] = a[j]; a[j + 1] = v } }
  # The q-quantile of the sorted a[1..n], interpolating between neighbours.
  function quantile(a, n, q,   h, i) { h = (n - 1) * q + 1; i = int(h); return i >= n ? a[n] : a[i] + (h - i) * (a[i + 1] - a[i]) }
  function human(ns) { return ns >= 1e6 ? sprintf("%.2f ms", ns / 1e6) : ns >= 1e3 ? sprintf("%.1f us", ns / 1e3) : sprintf("%.1f ns", ns) }
  { t[$1, $2] = $3; if ($1 > last) last = $1 }
  END {
    if (!summary) {
      printf "%d rounds; ratio = candidate / reference inside a round, median and 10th-90th percentile\n\n", last
      printf "%-34s %8s  %-13s %12s %12s\n", "figure", "median", "p10-p90", "candidate", "reference"
    }
    while ((getline line < figures) > 0) {
      split(line, f, "|")
      n = 0; nc = 0; nr = 0
      for (r = 1; r <= last; r++) {
        if (!((r, f[2]) in t)) continue
        if (f[3] == "") { ratio[++n] = t[r, f[2]] / 1000; cand[n] = t[r, f[2]]; ref[n] = 0; continue }
        if (!((r, f[3]) in t) || t[r, f[3]] <= 0) continue
        ratio[++n] = t[r, f[2]] / t[r, f[3]]; cand[n] = t[r, f[2]]; ref[n] = t[r, f[3]]
      }
      if (n == 0) continue
      sort(ratio, n); sort(cand, n); sort(ref, n)
      range = sprintf("%.2f\xe2\x80\x93%.2f", quantile(ratio, n, 0.1), quantile(ratio, n, 0.9))
      if (summary) printf "%s\t%.2f\t%s\n", f[1], quantile(ratio, n, 0.5), range
      else printf "%-34s %8.2f  %-15s %12s %12s\n", f[1], quantile(ratio, n, 0.5), range,
                  human(quantile(cand, n, 0.5)), human(quantile(ref, n, 0.5))
    }
    if (summary) exit
    n = 0
    while ((getline line < startup) > 0) { split(line, g, " "); n++; wall[n] = g[1] + 0; paint[n] = g[2] + 0; rss[n] = g[3] + 0 }
    printf "\n"
    if (n > 0) {
      sort(wall, n); sort(paint, n); sort(rss, n)
      printf "main window: first paint, from main()   %6.1f ms   (median of %d)\n", quantile(paint, n, 0.5), n
      printf "main window: process start to exit      %6.1f ms\n", quantile(wall, n, 0.5)
      printf "main window: peak resident memory       %6.1f MB\n", rss[n] / 1024
    }
    printf "bitlayout-cli show: peak resident memory %5.1f MB\n", cli_rss / 1024
  }' "$out/rounds.tsv"
