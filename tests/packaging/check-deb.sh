#!/bin/sh
# Builds the Debian package from the build folder with CPack, in a folder of
# its own, and checks its metadata, its contents and the files in it with
# the tools Debian judges packages with. Installing it needs the machine
# itself: scripts/check-package.sh does that, as root.
# Usage: check-deb.sh BUILD_DIR SEAL_TOOL SOURCE_DIR
set -eu
build=$1 seal=$2 source=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/dustrel-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" > "$work/log" 2>&1 \
    || { cat "$work/log" >&2; echo "FAIL: cpack" >&2; exit 1; }
deb=$(ls "$work"/out/dustrel_*.deb)
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "dustrel_1.0_$arch.deb" ] || fail "package file named $(basename "$deb")"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
for pair in "Package=dustrel" "Version=1.0" "Section=utils" "Priority=optional" "Architecture=$arch"; do
    [ "$(field "${pair%%=*}")" = "${pair#*=}" ] || fail "field ${pair%%=*} is '$(field "${pair%%=*}")'"
done
field Maintainer | grep -Eq '^[^<]+ <[^@ ]+@[^> ]+>$' || fail "Maintainer is '$(field Maintainer)'"
field Description | head -1 | grep -q '^disk sweeper' || fail "Description: $(field Description | head -1)"
[ "$(field Description | wc -l)" -gt 2 ] || fail "Description has no long text"
# Computed from the program's libraries, not written by hand.
for library in libc6 libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6; do
    field Depends | tr ',' '\n' | grep -q "^ *$library\b" || fail "Depends lacks $library: $(field Depends)"
done

# The contents: exactly the installed set below /usr, owned by root, with
# the modes Debian expects.
dpkg-deb -c "$deb" > "$work/contents"
awk '$1 !~ /^d/ { print $6 }' "$work/contents" | LC_ALL=C sort > "$work/files"
LC_ALL=C sort > "$work/expected" <<'LIST'
./usr/bin/dustrel
./usr/share/applications/io.github.dustrel.Dustrel.desktop
./usr/share/bash-completion/completions/dustrel
./usr/share/doc/dustrel/changelog.gz
./usr/share/doc/dustrel/copyright
./usr/share/dustrel/Dustrel.cnt
./usr/share/dustrel/Dustrel.hlp
./usr/share/icons/hicolor/16x16/apps/io.github.dustrel.Dustrel.png
./usr/share/icons/hicolor/256x256/apps/io.github.dustrel.Dustrel.png
./usr/share/icons/hicolor/32x32/apps/io.github.dustrel.Dustrel.png
./usr/share/icons/hicolor/48x48/apps/io.github.dustrel.Dustrel.png
./usr/share/man/man1/dustrel.1.gz
./usr/share/metainfo/io.github.dustrel.Dustrel.metainfo.xml
LIST
diff -u "$work/expected" "$work/files" >&2 || fail "package contents differ"
awk '$2 != "root/root" { print }' "$work/contents" | grep . >&2 && fail "entries not owned by root"
awk '$6 == "./usr/bin/dustrel" && $1 != "-rwxr-xr-x" { print }' "$work/contents" | grep . >&2 \
    && fail "the program's mode"
awk '$1 ~ /^-/ && $6 != "./usr/bin/dustrel" && $1 != "-rw-r--r--" { print }' "$work/contents" | grep . >&2 \
    && fail "modes of data files"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print }' "$work/contents" | grep . >&2 && fail "modes of folders"

# The files themselves.
root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/io.github.dustrel.Dustrel.desktop" >&2 \
    || fail "desktop entry does not validate"
grep -qx 'StartupWMClass=Dustrel' "$root/usr/share/applications/io.github.dustrel.Dustrel.desktop" \
    || fail "StartupWMClass is not the window's class"
grep -qx 'Exec=dustrel --undo' "$root/usr/share/applications/io.github.dustrel.Dustrel.desktop" \
    || fail "the desktop entry has no action that undoes the last deletion"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/io.github.dustrel.Dustrel.metainfo.xml" \
    > "$work/as" 2>&1 || { cat "$work/as" >&2; fail "metainfo does not validate"; }
grep -E '^[EW]:' "$work/as" >&2 && fail "metainfo has errors or warnings"
gzip -dc "$root/usr/share/man/man1/dustrel.1.gz" | groff -ww -z -man > "$work/groff" 2>&1 || true
[ -s "$work/groff" ] && { cat "$work/groff" >&2; fail "man page warnings"; }
file -b "$root/usr/bin/dustrel" | grep -q ', stripped' || fail "the program is not stripped"
"$seal" --verify "$root/usr/bin/dustrel" >&2 || fail "the packaged program's check does not pass"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_STATE_HOME="$work/home/.local/state" "$root/usr/bin/dustrel" --version | grep -qx 'Dustrel 1.0' \
    || fail "the packaged program's --version"

# lintian, where it is installed: no error. Its warnings are printed.
if command -v lintian > /dev/null; then
    lintian --fail-on error --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1 \
        || { cat "$work/lintian" >&2; fail "lintian found errors"; }
    cat "$work/lintian"
else
    echo "lintian is not installed: not run"
fi

[ "$failures" -eq 0 ] || exit 1
echo "package $(basename "$deb") checked"
