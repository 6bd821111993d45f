#!/usr/bin/env bash
# scripts/setup.sh while another apt holds its lock: it says once that it
# waits, runs apt-get only after the lock is free, and says nothing when no
# lock is held. apt-get, apt-cache, dpkg-query and sudo are fakes that record
# their calls, so nothing is installed; the lock is a file of the test's own.
set -euo pipefail
source_dir="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
cat >"$tmp/bin/apt-get" <<FAKE
#!/bin/sh
if [ -e "$tmp/released" ]; then echo "after \$*" >>"$tmp/calls"; else echo "during \$*" >>"$tmp/calls"; fi
FAKE
printf '#!/bin/sh\nexec "$@"\n' >"$tmp/bin/sudo"
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/apt-cache"
printf '#!/bin/sh\nexit 1\n' >"$tmp/bin/dpkg-query"  # nothing is installed
chmod +x "$tmp/bin"/*

setup() {
  BITLAYOUT_APT_LOCKS="$tmp/lock" BITLAYOUT_APT_WAIT=60 PATH="$tmp/bin:/usr/bin:/bin" \
    bash "$source_dir/scripts/setup.sh" >"$tmp/out" 2>&1
}
failed=0
check() {  # what, then the command that must succeed
  local what="$1"
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failed=1; fi
}

touch "$tmp/lock"
flock -x "$tmp/lock" sh -c "touch '$tmp/held'; sleep 3; touch '$tmp/released'" &
holder=$!
while [ ! -e "$tmp/held" ]; do sleep 0.1; done
inode=$(stat -c %i "$tmp/lock")
if ! grep -q ":$inode " /proc/locks; then
  wait "$holder"
  echo "this file system's locks are not in /proc/locks; skipped"
  exit 77
fi
setup
wait "$holder"
check "says once that it waits" test "$(grep -c '^waiting for another apt/dpkg to finish\.\.\.$' "$tmp/out")" -eq 1
check "apt-get update and install ran" grep -q ' install ' "$tmp/calls"
check "apt-get ran only after the lock was free" test "$(grep -vc '^after ' "$tmp/calls")" -eq 0
check "apt-get waits for a lock taken after the check" grep -q 'update.*DPkg::Lock::Timeout\|DPkg::Lock::Timeout.*update' "$tmp/calls"

rm -f "$tmp/calls"
setup
check "no lock, no waiting" test "$(grep -c 'waiting' "$tmp/out")" -eq 0
check "no lock, apt-get runs" grep -q ' install ' "$tmp/calls"
[ "$failed" -eq 0 ] || { cat "$tmp/out"; exit 1; }
