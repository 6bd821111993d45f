#!/usr/bin/env bash
# Checks the desktop program on a real X server with a window manager, as a
# person and a screen reader meet it (scripts/check_desktop.py says what),
# at the scale factors 1, 1.5 and 2 (CHECK_SCALES) on a 1280 x 800 screen
# (CHECK_SCREEN, for example 1366x768). Needs a display
# of its own, so it starts Xvfb, openbox and a session bus with the
# accessibility bus; not part of CI. Screenshots go to OUTDIR (default
# build/desktop-check) for review by eye.
#   scripts/check-desktop.sh [PROGRAM] [OUTDIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh xvfb openbox xdotool x11-utils imagemagick dbus-x11 at-spi2-core python3-pyatspi >/dev/null
program=$(realpath "${1:-build/default/app/bitlayout}")
outdir=$(realpath -m "${2:-build/desktop-check}")
mkdir -p "$outdir"

display=:$(( (RANDOM % 400) + 100 ))
Xvfb "$display" -screen 0 "${CHECK_SCREEN:-1280x800}x24" -nolisten tcp >"$outdir/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

failed=0
for scale in ${CHECK_SCALES:-1 1.5 2}; do
  echo "== ${CHECK_SCREEN:-1280x800}, QT_SCALE_FACTOR=$scale"
  QT_SCALE_FACTOR=$scale LC_ALL=C.UTF-8 dbus-run-session -- bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    /usr/bin/python3 scripts/check_desktop.py "$1" "$2"
    status=$?
    kill "$wm" 2>/dev/null
    exit "$status"' check "$program" "$outdir" || failed=1
done
echo "screenshots in $outdir"
exit "$failed"
