#!/usr/bin/env bash
# Builds the web page into build/web/ (the core in WebAssembly with Debian's
# emscripten, and the static files of web/), then serves it on 127.0.0.1.
#
#   scripts/web.sh [--build-only] [--port N]
#
# The built folder is static: any web host can serve it as it is.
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
cp web/index.html web/style.css web/app.js web/core.js web/manifest.webmanifest "$out"/
cp data/org.bitlayout.BitLayout.svg "$out"/icon.svg
cp "$objects"/web/bitlayout-core.js "$objects"/web/bitlayout-core.wasm "$out"/
# The offline cache is named after the build's files: any change to them is
# a new version, which replaces the kept copy on the next visit.
version="bitlayout-$(cat "$out"/* | sha256sum | cut -c1-16)"
sed "s/^const VERSION = .*/const VERSION = '$version';/" web/sw.js > "$out"/sw.js
echo "Built $out/"

if [ "$build_only" -eq 1 ]; then exit 0; fi
echo "Serving http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
