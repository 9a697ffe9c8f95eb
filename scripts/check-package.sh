#!/usr/bin/env bash
# Installs the Debian package on this machine, tries it, and removes it
# again, checking that the system is left as it was. Needs root (it runs
# dpkg), so the test command does not run it: run it by hand or in CI.
#   scripts/check-package.sh [BUILD_DIR | PACKAGE.deb]     (default: build)
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "check-package.sh: run as root (it installs a package)" >&2; exit 2; }
dpkg-query -W -f='${Status}' dustrel 2>/dev/null | grep -q 'install ok installed' \
    && { echo "check-package.sh: dustrel is installed already; remove it first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
target=${1:-build}
if [ -d "$target" ]; then
    cpack --config "$target/CPackConfig.cmake" -G DEB -B "$work/out" > "$work/cpack.log"
    deb=$(ls "$work"/out/dustrel_*.deb)
else
    deb=$target
fi
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
step() { echo "== $*"; }

# What the package may touch, by name; caches that triggers rewrite are left out.
snapshot() {
    find /usr /etc /var/lib/dpkg/info -xdev \( -name '*.cache' -o -path /var/lib/dpkg/info/dustrel.list \) -prune \
        -o -print 2>/dev/null | LC_ALL=C sort
}
snapshot > "$work/before"

step "dpkg -i $(basename "$deb")"
dpkg -i "$deb"

home=$(mktemp -d)
run() { env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" "$@"; }
step "dustrel --version"
run dustrel --version | tee "$work/version"
grep -qx 'Dustrel 1.0' "$work/version" || fail "dustrel --version"
[ "$(command -v dustrel)" = /usr/bin/dustrel ] || fail "dustrel is not /usr/bin/dustrel on the PATH"
step "dustrel --list"
run dustrel --list > /dev/null || fail "dustrel --list ended with $?"
rm -rf "$home"

step "man dustrel"
MANWIDTH=80 man dustrel 2> "$work/man.err" | head -5
[ -s "$work/man.err" ] && { cat "$work/man.err" >&2; fail "man dustrel"; }
man -w dustrel | grep -qx /usr/share/man/man1/dustrel.1.gz || fail "man -w dustrel: $(man -w dustrel)"

step "menu entry"
desktop-file-validate /usr/share/applications/io.github.dustrel.Dustrel.desktop || fail "desktop-file-validate"
if /usr/bin/python3 -c "import xdg.Menu" 2> /dev/null && [ -f /etc/xdg/menus/lxde-applications.menu ]; then
    /usr/bin/python3 - <<'PY' || fail "the menu does not list Dustrel"
import xdg.Menu
def entries(menu, path):
    for item in menu.getEntries():
        if isinstance(item, xdg.Menu.Menu):
            yield from entries(item, path + [item.getName()])
        elif isinstance(item, xdg.Menu.MenuEntry):
            yield "/".join(path), item.DesktopFileID
found = [p for p, i in entries(xdg.Menu.parse("/etc/xdg/menus/lxde-applications.menu"), []) if i == "io.github.dustrel.Dustrel.desktop"]
print("menu:", found)
raise SystemExit(0 if found == ["Accessories"] else 1)
PY
fi
step "appstreamcli validate --no-net"
appstreamcli validate --no-net /usr/share/metainfo/io.github.dustrel.Dustrel.metainfo.xml | tee "$work/as"
grep -Eq '^[EW]:' "$work/as" && fail "metainfo has errors or warnings"

step "dpkg -r dustrel"
dpkg -r dustrel
snapshot > "$work/after"
diff -u "$work/before" "$work/after" || fail "the system is not as it was before"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package installed, tried and removed cleanly"
