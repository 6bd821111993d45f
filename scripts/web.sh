#!/usr/bin/env bash
# Builds the web page into build/web/ (the core in WebAssembly with Debian's
# emscripten, and the static files of web/), then serves it on 127.0.0.1.
#
#   scripts/web.sh [--build-only] [--port N]
#
# Each file also goes in compressed (NAME.br with brotli, NAME.gz with gzip),
# made here once so that no request waits for a compressor; the server sends
# the one the browser accepts, with its Content-Encoding (scripts/web_server.py).
# The sizes go into docs/performance.md, between its page-weight marks.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
port=8000
while [ "$#" -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    --port=*) port="${1#--port=}" ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument $1 (see --help)" >&2; exit 64 ;;
  esac
  shift
done

if [ -z "${BITLAYOUT_WEB_NO_SETUP:-}" ]; then
  bash scripts/setup.sh --web >/dev/null
fi
if ! command -v emcmake >/dev/null; then
  echo "web.sh: emscripten is not installed (scripts/setup.sh --web installs it)" >&2
  exit 69
fi

# emcc's optimiser runs on node and needs Debian's node modules (acorn); a
# node from elsewhere on PATH does not look in /usr/share/nodejs by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

objects=build/web-objects
out=build/web
emcmake cmake -S . -B "$objects" -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$objects" -j "${BITLAYOUT_JOBS:-$(nproc)}" >/dev/null

rm -rf "$out"
mkdir -p "$out"
cp web/index.html web/style.css web/app.js web/core.js web/voice.js web/kit.js web/sheet.js web/manifest.webmanifest "$out"/
cp data/org.bitlayout.BitLayout.svg "$out"/icon.svg
cp "$objects"/web/bitlayout-core.js "$objects"/web/bitlayout-core.wasm "$out"/
# "Арифметика": fetched when that part is first opened, kept for offline use.
cp web/calc.js web/calc.css "$objects"/web/bitlayout-calc.js "$objects"/web/bitlayout-calc.wasm "$out"/
# "Лист заданий": the same, its form and the sheet generator.
cp web/sheet.js "$objects"/web/bitlayout-sheet.js "$objects"/web/bitlayout-sheet.wasm "$out"/
# The offline cache is named after the build's files: any change to them is
# a new version, which replaces the kept copy on the next visit.
version="bitlayout-$(cat "$out"/* | sha256sum | cut -c1-16)"
sed "s/^const VERSION = .*/const VERSION = '$version';/" web/sw.js > "$out"/sw.js

files=(index.html style.css app.js core.js voice.js kit.js bitlayout-core.js bitlayout-core.wasm sw.js manifest.webmanifest)
on_demand=(calc.js calc.css bitlayout-calc.js bitlayout-calc.wasm sheet.js bitlayout-sheet.js bitlayout-sheet.wasm)
# Brotli where the machine has it (an optional package); gzip always.
for f in "${files[@]}" "${on_demand[@]}"; do
  gzip -9 -n -k "$out/$f"
  if command -v brotli >/dev/null; then brotli -q 11 -k "$out/$f"; fi
done

# The page's weight as served, for docs/performance.md.
size() { if [ -f "$1" ]; then stat -c %s "$1"; else echo 0; fi; }
{
  echo '```'
  printf '%-22s %9s %9s %9s\n' file bytes gzip brotli
  raw=0; gz=0; br=0
  for f in "${files[@]}"; do
    printf '%-22s %9d %9d %9d\n' "$f" "$(size "$out/$f")" "$(size "$out/$f.gz")" "$(size "$out/$f.br")"
    raw=$((raw + $(size "$out/$f"))); gz=$((gz + $(size "$out/$f.gz"))); br=$((br + $(size "$out/$f.br")))
  done
  printf '%-22s %9d %9d %9d\n' "whole page" "$raw" "$gz" "$br"
  echo "on demand (Арифметика, Лист заданий):"
  for f in "${on_demand[@]}"; do
    printf '%-22s %9d %9d %9d\n' "$f" "$(size "$out/$f")" "$(size "$out/$f.gz")" "$(size "$out/$f.br")"
  done
  echo '```'
} >build/web-weights.md
awk -v table=build/web-weights.md '
  /<!-- page weights: made by scripts\/web.sh -->/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
  /<!-- end of page weights -->/ { skip = 0 }
  !skip { print }' docs/performance.md >build/performance.md.new
mv build/performance.md.new docs/performance.md
echo "Built $out/"

if [ "$build_only" -eq 1 ]; then exit 0; fi
exec python3 scripts/web_server.py --port "$port" "$out"
