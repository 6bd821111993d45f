#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Run by ./test.sh and ./run.sh (and by the scripts, with extra packages as
# arguments); needs only bash and apt on Debian 12 or Ubuntu. With --web
# first, also what the web page's build and its browser tests use, when the
# system has it: a machine without these still builds and tests the rest.
set -euo pipefail

web=0
if [ "${1:-}" = "--web" ]; then
  web=1
  shift
fi

BITLAYOUT_PACKAGES=(
  build-essential cmake pkg-config
  libgtest-dev
  qt6-base-dev
  fonts-dejavu-core fonts-liberation2
  locales desktop-file-utils appstream
)
# Wanted but not needed: the benchmarks are left out of the build without them.
BITLAYOUT_OPTIONAL=(libbenchmark-dev libfast-float-dev)
# A printed sheet checked by hand: the PDF Chromium prints of it, as PNG pages.
BITLAYOUT_OPTIONAL+=(poppler-utils)
# The page (emscripten, python3 to serve it) and its tests in headless
# Chromium, driven by chromedriver through Debian's selenium.
BITLAYOUT_WEB=(emscripten python3 chromium chromium-driver python3-selenium)

missing_packages() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      echo "$p"
    fi
  done
}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
updated=0

install_packages() {
  [ "$#" -eq 0 ] && return 0
  if [ "$updated" -eq 0 ]; then
    "${sudo_cmd[@]}" apt-get update -q
    updated=1
  fi
  echo "Installing missing packages: $*"
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "$@"
}

mapfile -t required < <(missing_packages "${BITLAYOUT_PACKAGES[@]}" "$@")
install_packages "${required[@]}"

wanted=("${BITLAYOUT_OPTIONAL[@]}")
if [ "$web" -eq 1 ]; then wanted+=("${BITLAYOUT_WEB[@]}"); fi
mapfile -t optional < <(missing_packages "${wanted[@]}")
if [ "${#optional[@]}" -ne 0 ]; then
  if [ "$updated" -eq 0 ]; then
    "${sudo_cmd[@]}" apt-get update -q
    updated=1
  fi
  available=()
  for p in "${optional[@]}"; do
    if apt-cache show "$p" >/dev/null 2>&1; then available+=("$p"); else echo "Not available here, skipped: $p"; fi
  done
  install_packages "${available[@]}" || echo "Could not install: ${available[*]}; what needs them is left out"
fi
