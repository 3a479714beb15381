#!/usr/bin/env bash
# The program as a desktop application: launcher and metadata pass their validators, the Windows
# resources compile, and the Debian package holds what it should and runs once unpacked.
# Usage: packaging_check.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$(readlink -f "$1")
build=$(readlink -f "$2")
id=io.github.longwire.Longwire
version=1.0.0.0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "PASS: $*"; }

# --- Launcher and AppStream metadata ---------------------------------------------------------------
desktop-file-validate "$src/app/desktop/$id.desktop" >"$work/dfv" 2>&1 || fail "desktop-file-validate: $(cat "$work/dfv")"
grep -q '^Categories=.*HamRadio;' "$src/app/desktop/$id.desktop" || fail "the launcher is not in HamRadio"
pass "desktop-file-validate accepts $id.desktop $(tr '\n' ' ' <"$work/dfv")"
appstreamcli validate --no-net "$build/app/$id.metainfo.xml" >"$work/asv" 2>&1 || fail "appstreamcli: $(cat "$work/asv")"
grep -q "<release version=\"$version\"" "$build/app/$id.metainfo.xml" || fail "the metainfo does not carry version $version"
pass "appstreamcli validate --no-net accepts the metainfo: $(tr '\n' ' ' <"$work/asv")"

# --- Windows resources: icon MAINICON, VERSIONINFO, manifest ---------------------------------------
windres=x86_64-w64-mingw32-windres
"$windres" --preprocessor=cpp --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED \
    "$build/app/longwire.rc" -O res -o "$work/longwire.res" || fail "the resource script does not compile"
# Read back what was compiled, as a linker would take it.
"$windres" -i "$work/longwire.res" -O rc -o "$work/decompiled.rc"
grep -q '^"MAINICON" 14 /\* RT_GROUP_ICON \*/' "$work/decompiled.rc" || fail "no icon MAINICON in the resources"
grep -q 'FILEVERSION 1, 0, 0, 0' "$work/decompiled.rc" && grep -q 'PRODUCTVERSION 1, 0, 0, 0' "$work/decompiled.rc" \
    || fail "the VERSIONINFO is not 1.0.0.0"
grep -q "\"ProductVersion\", \"$version\"" "$work/decompiled.rc" || fail "no ProductVersion $version"
grep -q '^1 24 /\* RT_MANIFEST \*/' "$work/decompiled.rc" || fail "no manifest in the resources"
manifest="$build/app/longwire.manifest"
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' "$manifest" || fail "the manifest does not ask for common controls 6"
grep -q 'level="asInvoker" uiAccess="false"' "$manifest" || fail "the manifest does not run as invoker"
pass "the Windows resources compile with $windres: MAINICON, VERSIONINFO $version, manifest"

# --- Debian package --------------------------------------------------------------------------------
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || fail "cpack failed: $(tail -5 "$work/cpack.log")"
deb=$(ls "$work"/pkg/longwire_*.deb)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in fonts-wine libqt6widgets6 libqt6gui6 libc6; do
    [[ "$depends" == *"$dep"* ]] || fail "the package does not depend on $dep: $depends"
done
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for path in ./usr/bin/longwire ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/$id.svg \
            ./usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$id.png \
            ./usr/bin/longwire-cli ./usr/share/man/man1/longwire.1.gz ./usr/share/man/man1/longwire-cli.1.gz \
            ./usr/share/bash-completion/completions/longwire-cli ./usr/share/doc/longwire/copyright \
            ./usr/share/doc/longwire/changelog.gz; do
    grep -qx "$path" "$work/contents" || fail "the package lacks $path"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = nec2c ] || fail "the package does not recommend nec2c"
pass "$(basename "$deb"): version $version, Depends: $depends; Recommends: nec2c"

dpkg-deb -x "$deb" "$work/root"
if ldd "$work/root/usr/bin/longwire" | grep -q 'not found'; then fail "unresolved libraries: $(ldd "$work/root/usr/bin/longwire")"; fi
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$work/root/usr/bin/longwire" >"$work/run.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the unpacked program ended with status $status instead of running: $(cat "$work/run.log")"
pass "the unpacked program starts and runs on the offscreen platform"

# --- Manual pages: they render without a warning, and say every option the programs' --help says --
for page in longwire longwire-cli; do
    file="$work/root/usr/share/man/man1/$page.1.gz"
    MANWIDTH=80 man --warnings -l "$file" >/dev/null 2>"$work/man-warnings" || fail "man cannot render $page(1)"
    [ ! -s "$work/man-warnings" ] || fail "$page(1) renders with warnings: $(cat "$work/man-warnings")"
    # wide, so that no option is broken over two lines
    MANWIDTH=400 man -l "$file" 2>/dev/null | col -b | sed 's/\xe2\x80\x90/-/g' >"$work/$page.txt"
done
for args in "longwire" "longwire-cli" "longwire-cli gaps" "longwire-cli explain" "longwire-cli plot" "longwire-cli model" \
    "longwire-cli suggest"; do
    set -- $args
    page=$1 program="$work/root/usr/bin/$1"
    shift
    options=$("$program" "$@" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
    [ -n "$options" ] || fail "$args --help names no option"
    for option in $options; do
        grep -q -- "$option" "$work/$page.txt" || fail "$page(1) does not mention $option of $args --help"
    done
done
grep -q "EXIT STATUS" "$work/longwire-cli.txt" && grep -q "EXAMPLES" "$work/longwire-cli.txt" \
    || fail "longwire-cli(1) lacks its exit statuses or examples"
pass "the manual pages render without warnings and name every option of --help"

# --- lintian, Debian's reviewer of packages: no error ----------------------------------------------
lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
grep -v "running with root privileges" "$work/lintian" >"$work/lintian.tags" || true
! grep -q '^E: ' "$work/lintian.tags" || fail "lintian reports errors: $(cat "$work/lintian.tags")"
pass "lintian: no error$( [ -s "$work/lintian.tags" ] && echo ", $(wc -l <"$work/lintian.tags") notes: $(tr '\n' ' ' <"$work/lintian.tags")")"
