#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Sourced by ./test.sh and ./run.sh; needs only bash and apt on Debian 12 or
# Ubuntu.
set -euo pipefail

BITLAYOUT_PACKAGES=(
  build-essential cmake pkg-config
  libgtest-dev libbenchmark-dev libfast-float-dev
  qt6-base-dev
  fonts-dejavu-core fonts-liberation2
  locales desktop-file-utils appstream
)

bitlayout_missing_packages() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      echo "$p"
    fi
  done
}

bitlayout_install() {
  local missing
  mapfile -t missing < <(bitlayout_missing_packages "$@")
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

bitlayout_install "${BITLAYOUT_PACKAGES[@]}" "$@"
