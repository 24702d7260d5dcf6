#!/bin/bash
# The Debian package: builds it once with CPack from the build tree, checks it with lintian (no
# errors), the desktop entry with desktop-file-validate and the metainfo with appstreamcli, then
# unpacks it into a scratch root (dpkg -x) and runs the installed programs' --version there.
# Usage: package_test.sh BUILD-DIR
set -uo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/nvscore-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}
for program in cpack lintian desktop-file-validate appstreamcli dpkg-deb help2man; do
    command -v "$program" >/dev/null || fail "$program is missing (scripts/setup.sh installs it)"
done

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/nvscore_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no .deb: $(tail -5 "$work/cpack.log")"
echo "package: $(basename "$deb")"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'

lintian --fail-on error --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1
status=$?
cat "$work/lintian.log"
[ $status -eq 0 ] || fail "lintian reports errors"

dpkg -x "$deb" "$work/root" || fail "dpkg -x"
desktop-file-validate "$work/root/usr/share/applications/org.nvscore.nvscore.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.nvscore.nvscore.metainfo.xml" ||
    fail "metainfo"
# Every program that answers --help has its page (see packaging/CMakeLists.txt).
pages=$(cd "$work/root/usr/share/man/man1" && ls *.1.gz | sed 's/\.1\.gz$//' | tr '\n' ' ')
echo "manual pages: $pages"
for page in nvscore nvscore-batch nvscore-winop; do
    [[ " $pages " == *" $page "* ]] || fail "no manual page $page.1.gz"
done
for page in $pages; do
    [ -s "$work/root/usr/share/man/man1/$page.1.gz" ] || fail "no manual page $page.1.gz"
    zcat "$work/root/usr/share/man/man1/$page.1.gz" | grep -q '^\.SH DESCRIPTION' ||
        fail "manual page $page.1.gz has no description"
done
[ -L "$work/root/usr/lib/nvscore/nvscore.ini" ] || fail "the program folder has no link to the settings"
[ -f "$work/root/etc/nvscore/nvscore.ini" ] || fail "no /etc/nvscore/nvscore.ini"
# The window module lies beside the program and alone links the windows' libraries: the program
# a silent run starts needs none of them.
module="$work/root/usr/lib/nvscore/nvscore-windows.so"
[ -f "$module" ] || fail "no window module nvscore-windows.so beside the program"
needed() { objdump -p "$1" | awk '$1 == "NEEDED" { print $2 }'; }
needed "$module" | grep -q '^libQt6Widgets\.so' || fail "the window module does not link Qt Widgets"
# libzip (and the libcrypto it links) is loaded when a package is first unpacked, not at every
# start; the package depends on it by name instead.
dpkg-deb --field "$deb" Depends | grep -q 'libzip[0-9]' || fail "the package does not depend on libzip"
# libmdb reads Jet files in nvscore-import's child alone; libX11 is loaded when a window is first
# looked for (and linked by the window module).
dpkg-deb --field "$deb" Depends | grep -q 'libmdb[0-9]' || fail "the package does not depend on libmdb"
dpkg-deb --field "$deb" Depends | grep -q 'libx11-[0-9]' || fail "the package does not depend on libX11"
for library in libQt6Gui libQt6Widgets libQt6WebEngine libQt6Multimedia libQt6Network libQt6Charts libqt6keychain libzip libcrypto libmdb libX11; do
    if needed "$work/root/usr/lib/nvscore/nvscore" | grep -q "^$library"; then
        fail "the installed nvscore links $library"
    fi
done

# The unpacked programs run from the scratch root: through the /usr/bin link as from the folder.
version=$(QT_QPA_PLATFORM=offscreen "$work/root/usr/bin/nvscore" --version 2>&1) ||
    fail "nvscore --version: $version"
echo "nvscore --version: $version"
echo "$version" | grep -q "1\.0\.0" || fail "nvscore --version does not name the version 1.0.0"
batch=$("$work/root/usr/lib/nvscore/nvscore-batch" --version 2>&1) || fail "nvscore-batch --version: $batch"
echo "$batch" | grep -q "1\.0\.0" || fail "nvscore-batch --version: $batch"
echo "PASSED"
