#!/bin/sh
# Installs the build into temporary prefixes (a plain one with a blank in its
# name, a DESTDIR staging, a stripped one) and checks the installed tree and
# the installed program, with a private HOME.
# Usage: check-install.sh BUILD_DIR SEAL_TOOL SOURCE_DIR
set -eu
build=$1 seal=$2 source=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/dustrel-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
       XDG_STATE_HOME="$work/home/.local/state" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME"

expected_tree() {
    cat <<'LIST'
bin/dustrel
share/applications/io.github.dustrel.Dustrel.desktop
share/bash-completion/completions/dustrel
share/doc/dustrel/changelog.gz
share/doc/dustrel/copyright
share/dustrel/Dustrel.cnt
share/dustrel/Dustrel.hlp
share/icons/hicolor/16x16/apps/io.github.dustrel.Dustrel.png
share/icons/hicolor/256x256/apps/io.github.dustrel.Dustrel.png
share/icons/hicolor/32x32/apps/io.github.dustrel.Dustrel.png
share/icons/hicolor/48x48/apps/io.github.dustrel.Dustrel.png
share/man/man1/dustrel.1.gz
share/metainfo/io.github.dustrel.Dustrel.metainfo.xml
LIST
}

# check_prefix PREFIX LABEL: the tree, the files' contents and the program.
check_prefix() {
    p=$1 label=$2
    (cd "$p" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) > "$work/tree"
    expected_tree | LC_ALL=C sort > "$work/expected"
    diff -u "$work/expected" "$work/tree" >&2 || fail "$label: installed tree differs"
    [ -x "$p/bin/dustrel" ] || fail "$label: bin/dustrel is not executable"
    cmp -s "$source/License.txt" "$p/share/doc/dustrel/copyright" || fail "$label: copyright is not License.txt"
    cmp -s "$source/resources/help/Dustrel.hlp" "$p/share/dustrel/Dustrel.hlp" || fail "$label: help file differs"
    desktop-file-validate "$p/share/applications/io.github.dustrel.Dustrel.desktop" >&2 \
        || fail "$label: desktop entry does not validate"
    grep -qx 'Exec=dustrel --undo' "$p/share/applications/io.github.dustrel.Dustrel.desktop" \
        || fail "$label: the desktop entry has no action that undoes the last deletion"
    appstreamcli validate --no-net --explain "$p/share/metainfo/io.github.dustrel.Dustrel.metainfo.xml" > "$work/as" 2>&1 \
        || { cat "$work/as" >&2; fail "$label: metainfo does not validate"; }
    grep -E '^[EW]:' "$work/as" >&2 && fail "$label: metainfo has errors or warnings"
    gzip -dc "$p/share/man/man1/dustrel.1.gz" | groff -ww -z -man > "$work/groff" 2>&1 || true
    [ -s "$work/groff" ] && { cat "$work/groff" >&2; fail "$label: man page warnings"; }
    "$seal" --verify "$p/bin/dustrel" >&2 || fail "$label: the installed program's check does not pass"

    version=$("$p/bin/dustrel" --version) || fail "$label: --version failed"
    [ "$version" = "Dustrel 1.0" ] || fail "$label: --version printed '$version'"
    "$p/bin/dustrel" --help | grep -q 'dustrel(1)' || fail "$label: --help does not name the man page"
    # A rule on a folder of our own: --list finds its file.
    mkdir -p "$work/swept" "$XDG_CONFIG_HOME/dustrel/registry"
    : > "$work/swept/old.tmp"
    printf '%s\n' 'Windows Registry Editor Version 5.00' '' \
        '[HKEY_CURRENT_USER\Software\Vorlane\Dustrel\Files]' '"Count"="1"' \
        "\"Path1\"=\"$work/swept/\"" '"Spec1"="*.tmp"' '"Age1"=" "' '"Size1"=" "' '"Sub1"="No"' \
        > "$XDG_CONFIG_HOME/dustrel/registry/HKEY_CURRENT_USER.reg"
    env -u DISPLAY -u WAYLAND_DISPLAY "$p/bin/dustrel" --list --null > "$work/list" \
        || fail "$label: --list ended with $?"
    tr '\0' '\n' < "$work/list" | grep -q "swept/old.tmp" || fail "$label: --list did not find the file"
    rm -rf "$work/swept" "$XDG_CONFIG_HOME/dustrel"
}

# A plain prefix, with a blank in its name.
plain="$work/prefix with blank"
cmake --install "$build" --prefix "$plain" > "$work/log" 2>&1 || { cat "$work/log" >&2; fail "install into a prefix"; }
check_prefix "$plain" "prefix"

# The check above tells a sealed file from others: a stripped copy carries
# no trailer, a changed byte breaks it.
strip -o "$work/bare" "$plain/bin/dustrel"
"$seal" --verify "$work/bare" > /dev/null && fail "a stripped copy passes the check"
cp "$plain/bin/dustrel" "$work/altered"
printf 'X' | dd of="$work/altered" bs=1 seek=4096 conv=notrunc 2> /dev/null
"$seal" --verify "$work/altered" > /dev/null && fail "an altered copy passes the check"

# A staging folder: everything lands below DESTDIR, nothing outside it.
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /opt/dustrel-staged > "$work/log" 2>&1 \
    || { cat "$work/log" >&2; fail "install with DESTDIR"; }
[ -e /opt/dustrel-staged ] && fail "DESTDIR: the prefix itself was written"
check_prefix "$stage/opt/dustrel-staged" "DESTDIR"

# Stripped: the trailer that stripping drops is put back.
stripped="$work/stripped"
cmake --install "$build" --prefix "$stripped" --strip > "$work/log" 2>&1 \
    || { cat "$work/log" >&2; fail "install --strip"; }
file -b "$stripped/bin/dustrel" | grep -q ', stripped' || fail "--strip: program not stripped"
check_prefix "$stripped" "stripped"

# The completion offers the options, those of --list only after it, and
# folders for the location of --add-rule.
completion="$plain/share/bash-completion/completions/dustrel"
# complete_case WANTED WORD...: completing the last word after "dustrel".
complete_case() {
    want=$1
    shift
    got=$(bash -c '. "$0"; COMP_WORDS=(dustrel "$@"); COMP_CWORD=$#; _dustrel; echo "${COMPREPLY[*]}"' \
          "$completion" "$@")
    [ "$got" = "$want" ] || fail "completion of '$*': '$got', not '$want'"
}
complete_case "-a -h -u --list --rules --add-rule --remove-rule --sweep --undo --help --version" ""
complete_case "--list --rules --add-rule --remove-rule --sweep --undo --help --version" "--"
complete_case "--list" "--l"
complete_case "--add-rule" "--a"
complete_case "--null --json --at" --list ""
complete_case "" -a ""
complete_case "--at" --list --null ""
complete_case "--at" --list --json ""
complete_case "" --list --at ""
complete_case "" --list --null --at 2027-02-01 --j
complete_case "" --rules ""
complete_case "" --remove-rule ""
complete_case "--trash --for-good --yes --json" --sweep ""
complete_case "--yes --json" --sweep --for-good ""
complete_case "--trash" --sweep --yes --t
complete_case "" --undo ""
complete_case "$work/stage" --add-rule "$work/sta"
complete_case "" --add-rule "$work/stage" ""
complete_case "--except" --add-rule "$work/stage" "*.o" --
complete_case "" --add-rule "$work/stage" "*.o" --except --
complete_case "" --add-rule "$work/stage" "*.o" --except x --

# Every terminal option is told of by --help, the man page and the completion.
for option in --list --null --json --at --rules --add-rule --remove-rule --sweep --trash --for-good --yes --undo \
    --help --version; do
    "$plain/bin/dustrel" --help | grep -q -e "$option" || fail "--help does not name $option"
    gzip -dc "$plain/share/man/man1/dustrel.1.gz" | grep -q -F -e "$(printf '%s' "$option" | sed 's/-/\\-/g')" \
        || fail "the man page does not name $option"
    grep -q -e "$option" "$completion" || fail "the completion does not offer $option"
done

[ "$failures" -eq 0 ] || exit 1
echo "installed trees checked"
