#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Run by ./test.sh and ./run.sh (and by the scripts, with extra packages as
# arguments); needs only bash and apt on Debian 12 or Ubuntu. With --web
# first, also what the web page's build and its browser tests use, when the
# system has it: a machine without these still builds and tests the rest.
# With --speech (after --web, if both), also the screen reader that
# scripts/check-speech.sh runs over the window, when the system has it.
set -euo pipefail

web=0
if [ "${1:-}" = "--web" ]; then
  web=1
  shift
fi
speech=0
if [ "${1:-}" = "--speech" ]; then
  speech=1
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
# Chromium, driven by chromedriver through Debian's selenium, and in
# headless Firefox ESR, driven through its own remote agent.
BITLAYOUT_WEB=(emscripten python3 chromium chromium-driver python3-selenium brotli firefox-esr)
# Orca with a Russian voice over the window under Xvfb.
BITLAYOUT_SPEECH=(xvfb openbox xdotool dbus-x11 at-spi2-core orca speech-dispatcher espeak-ng imagemagick)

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

# A new desktop often runs its automatic updates at the first boot, holding
# apt's and dpkg's locks for minutes; apt-get would fail at once. The locks
# are fcntl locks of root's files, which /proc/locks lists for anyone, by
# device and inode, so waiting needs neither root nor psmisc's fuser.
IFS=: read -r -a apt_locks <<<"${BITLAYOUT_APT_LOCKS:-/var/lib/dpkg/lock-frontend:/var/lib/dpkg/lock:/var/lib/apt/lists/lock:/var/cache/apt/archives/lock}"
apt_wait="${BITLAYOUT_APT_WAIT:-1800}"
said_waiting=0

apt_lock_held() {
  local f dev key
  for f in "${apt_locks[@]}"; do
    dev=$(stat -L -c '%D %i' "$f" 2>/dev/null) || continue
    read -r dev key <<<"$dev"
    # st_dev as glibc encodes it; /proc/locks prints major:minor in hex.
    dev=$((16#$dev))
    key=$(printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$key")
    if grep -q " $key " /proc/locks 2>/dev/null; then return 0; fi
  done
  return 1
}

wait_for_apt() {
  local waited=0
  while apt_lock_held; do
    if [ "$said_waiting" -eq 0 ]; then
      echo "waiting for another apt/dpkg to finish..."
      said_waiting=1
    fi
    if [ "$waited" -ge "$apt_wait" ]; then
      echo "apt or dpkg still busy after ${apt_wait} s; run this again when it is done" >&2
      return 1
    fi
    sleep 1
    waited=$((waited + 1))
  done
}

# apt-get once the locks are free. Its own lock timeout covers the frontend
# lock taken between the check and the start; a failure while another apt
# holds a lock again is that race too, and is retried.
apt_get() {
  local try
  for try in 1 2 3; do
    wait_for_apt || return 1
    if "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout="$apt_wait" "$@"; then return 0; fi
    apt_lock_held || return 1
  done
  return 1
}

install_packages() {
  [ "$#" -eq 0 ] && return 0
  if [ "$updated" -eq 0 ]; then
    apt_get update -q
    updated=1
  fi
  echo "Installing missing packages: $*"
  apt_get install -y -q --no-install-recommends "$@"
}

mapfile -t required < <(missing_packages "${BITLAYOUT_PACKAGES[@]}" "$@")
install_packages "${required[@]}"

wanted=("${BITLAYOUT_OPTIONAL[@]}")
if [ "$web" -eq 1 ]; then wanted+=("${BITLAYOUT_WEB[@]}"); fi
if [ "$speech" -eq 1 ]; then wanted+=("${BITLAYOUT_SPEECH[@]}"); fi
mapfile -t optional < <(missing_packages "${wanted[@]}")
if [ "${#optional[@]}" -ne 0 ]; then
  if [ "$updated" -eq 0 ]; then
    apt_get update -q
    updated=1
  fi
  available=()
  for p in "${optional[@]}"; do
    if apt-cache show "$p" >/dev/null 2>&1; then available+=("$p"); else echo "Not available here, skipped: $p"; fi
  done
  install_packages "${available[@]}" || echo "Could not install: ${available[*]}; what needs them is left out"
fi
