#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what lands there:
# every file, the desktop entry and metainfo validators, the companion runs;
# where lintian is installed (scripts/package.sh installs it), the Debian
# package made from the same build passes it without errors or warnings.
set -euo pipefail
build="$1"
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null

failed=0
for f in bin/bitlayout bin/bitlayout-cli \
         share/applications/org.bitlayout.BitLayout.desktop \
         share/icons/hicolor/scalable/apps/org.bitlayout.BitLayout.svg \
         share/metainfo/org.bitlayout.BitLayout.metainfo.xml \
         share/man/man1/bitlayout.1.gz share/man/man1/bitlayout-cli.1.gz \
         share/doc/bitlayout/changelog.gz share/doc/bitlayout/copyright; do
  if [ -e "$dest/usr/$f" ]; then echo "installed: $f"; else echo "MISSING: $f"; failed=1; fi
done
desktop-file-validate "$dest/usr/share/applications/org.bitlayout.BitLayout.desktop" || failed=1
appstreamcli validate --no-net "$dest/usr/share/metainfo/org.bitlayout.BitLayout.metainfo.xml" || failed=1
out=$("$dest/usr/bin/bitlayout-cli" show --format hex Single 1)
if [ "$out" = "00 00 80 3F" ]; then echo "installed bitlayout-cli runs"; else echo "bitlayout-cli printed '$out'"; failed=1; fi
for page in bitlayout.1.gz bitlayout-cli.1.gz; do
  man -l "$dest/usr/share/man/man1/$page" >/dev/null 2>&1 || { command -v man >/dev/null && failed=1; }
done
if command -v lintian >/dev/null && command -v cpack >/dev/null; then
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$dest/package" >/dev/null
  lintian --fail-on error,warning "$dest"/package/*.deb || { echo "lintian found faults"; failed=1; }
else
  echo "lintian is not installed: the package check is left out"
fi
if [ "$failed" -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
exit "$failed"
