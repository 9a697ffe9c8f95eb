"""The real main window, read through the desktop's accessibility bus as a
screen reader (Orca) reads it: on a private session bus and a private X
server, the program sweeps a small tree when its Start button is pressed
through the bus, the status bar tells "Searching!!" and "Search Finished!!",
and every toolbar button is found by its name.

Usage: read_by_screen_reader.py PROGRAM

Exit status 0 when all holds, 1 on a failure, 77 (skipped) only when the
accessibility bus cannot be started here.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
PRIVATE_BUS_MARK = "DUSTREL_PRIVATE_SESSION_BUS"

TOOLBAR_BUTTONS = [
    "Toggle Setup/View Mode",
    "Confirm Delete",
    "Instant Delete",
    "Use Recycle Bin",
    "Do Not Use Recycle Bin",
    "Delete",
    "Start Dustrel",
    "Add file",
    "Large Icons",
    "Small Icons",
    "List",
    "Details",
    "Exit",
]


# The program's own output, shown with a failure.
program_log = None


def fail(message):
    print("FAIL: " + message, flush=True)
    if program_log and os.path.exists(program_log):
        with open(program_log, "rb") as log:
            output = log.read().decode(errors="replace")
        print("program output:\n" + output[-4000:], flush=True)
    sys.exit(1)


def skip(message):
    print("SKIP: " + message, flush=True)
    sys.exit(SKIP)


def on_private_bus():
    """Runs this script again inside a session bus of its own, so that
    nothing of the desktop the test runs on (or none) is read or changed."""
    if os.environ.get(PRIVATE_BUS_MARK) == "1":
        return
    runner = shutil.which("dbus-run-session")
    if not runner:
        fail("dbus-run-session is missing (package dbus-daemon; scripts/install-deps.sh installs it)")
    env = dict(os.environ)
    env[PRIVATE_BUS_MARK] = "1"
    for inherited in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(inherited, None)
    # The accessibility bus puts its socket in the runtime folder: one of our
    # own, so that another test's bus started at the same moment is not ours.
    with tempfile.TemporaryDirectory(prefix="a11y-runtime-", dir=os.environ.get("TMPDIR")) as runtime:
        os.chmod(runtime, 0o700)
        env["XDG_RUNTIME_DIR"] = runtime
        completed = subprocess.run([runner, "--", sys.executable] + sys.argv, env=env)
    sys.exit(completed.returncode)


class XServer:
    """A private Xvfb on a display number it picks itself."""

    def __init__(self):
        xvfb = shutil.which("Xvfb")
        if not xvfb:
            fail("Xvfb is missing (package xvfb; scripts/install-deps.sh installs it)")
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            [xvfb, "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.stop()
            fail("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def check_accessibility_bus():
    """Asks the session bus for the accessibility bus, which starts it; a
    failure here means no screen reader could read any program."""
    try:
        import gi
        gi.require_version("Gio", "2.0")
        from gi.repository import Gio, GLib
    except (ImportError, ValueError) as error:
        fail("PyGObject is missing (%s); it comes with python3-pyatspi" % error)
    try:
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                  GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 20000, None)
    except GLib.Error as error:
        skip("the AT-SPI accessibility bus cannot start here: " + error.message)
    address = reply.unpack()[0]
    if not address:
        skip("the AT-SPI accessibility bus gave no address")


def hive_value(name, text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    return '"%s"="%s"\n' % (name, escaped)


def prepare_home(root):
    """A private home with one rule over a small tree of two matching files."""
    home = os.path.join(root, "home")
    tree = os.path.join(root, "tree")
    os.makedirs(tree)
    for name in ("a.tmp", "b.tmp", "keep.txt"):
        with open(os.path.join(tree, name), "wb") as file:
            file.write(b"x" * 10)
    env = {
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
    }
    for folder in env.values():
        os.makedirs(folder, exist_ok=True)
    hive = os.path.join(env["XDG_CONFIG_HOME"], "dustrel", "registry", "HKEY_CURRENT_USER.reg")
    os.makedirs(os.path.dirname(hive))
    text = "Windows Registry Editor Version 5.00\n\n"
    text += "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Settings]\n"
    text += hive_value("Confirm", "0") + hive_value("Recycle", "1") + "\n"
    text += "[HKEY_CURRENT_USER\\Software\\Vorlane\\Dustrel\\Files]\n"
    text += hive_value("Count", "1")
    for name, value in (("Path", tree + "/"), ("Spec", "*.tmp"), ("Age", "  "), ("Size", "  "), ("Sub", "No")):
        text += hive_value(name + "1", value)
    with open(hive, "w", encoding="utf-8") as file:
        file.write(text)
    return env


class Reader:
    """What a screen reader sees of the program: its tree and the changes it
    is told of."""

    def __init__(self):
        import pyatspi
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.heard = []
        pyatspi.Registry.registerEventListener(
            self.told, "object:property-change:accessible-name", "object:text-changed:insert")

    def told(self, event):
        try:
            if event.type.startswith("object:text-changed"):
                self.heard.append(str(event.any_data))
            else:
                self.heard.append(event.source.name)
        except Exception:  # the source may be gone already
            pass

    def pump(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if not self.context.iteration(False):
                time.sleep(0.01)

    def wait(self, what, seconds, condition):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            try:
                found = condition()
            except Exception:  # the tree may change under the reader
                found = None
            if found:
                return found
            self.pump(0.1)
        fail("no %s within %d s" % (what, seconds))

    def application(self, pid):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == pid:
                return app
        return None

    def nodes(self, root, roles):
        found = []

        def walk(node, depth):
            if node is None or depth > 32:
                return
            if node.getRole() in roles:
                found.append(node)
            for child in node:
                walk(child, depth + 1)

        walk(root, 0)
        return found


def main():
    if len(sys.argv) != 2:
        fail("usage: read_by_screen_reader.py PROGRAM")
    program = os.path.abspath(sys.argv[1])
    if not os.access(program, os.X_OK):
        fail("no program at " + program)
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        fail("pyatspi is missing for %s (package python3-pyatspi; scripts/install-deps.sh installs it)"
             % sys.executable)
    on_private_bus()
    check_accessibility_bus()

    xserver = XServer()
    root = tempfile.mkdtemp(prefix="dustrel-atspi-")
    process = None
    try:
        reader = Reader()
        env = dict(os.environ)
        env.update(prepare_home(root))
        env.update({
            "DISPLAY": xserver.display,
            "QT_QPA_PLATFORM": "xcb",
            # No screen reader runs to switch the bridge on: this reader is one.
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
        })
        # libxkbcommon-x11 hands strndup a keymap name that is not
        # terminated within its buffer; under AddressSanitizer that stops the
        # program before its first window whenever the byte after it is not
        # readable. Nothing of ours calls strndup.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS", ""), "intercept_strndup=0"]))
        global program_log
        program_log = os.path.join(root, "program.log")
        log = open(program_log, "wb")
        process = subprocess.Popen([program], env=env, stdout=log, stderr=subprocess.STDOUT)

        app = reader.wait("Dustrel on the accessibility bus", 40, lambda: reader.application(process.pid))
        frame = reader.wait("main window", 20, lambda: next(
            (w for w in app if w is not None and w.name == "Dustrel - Disk Sweeper"), None))
        buttons_roles = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX}

        def toolbar():
            return {b.name: b for b in reader.nodes(frame, buttons_roles)}

        def status_texts():
            bars = reader.nodes(frame, {pyatspi.ROLE_STATUS_BAR})
            if not bars:
                return None
            return [bars[0].getChildAtIndex(i).name for i in range(bars[0].childCount)]

        reader.wait("status bar reading Ready", 20, lambda: "Ready" in (status_texts() or []))
        start = toolbar().get("Start Dustrel")
        if start is None:
            fail("no toolbar button named Start Dustrel; buttons: %s" % sorted(toolbar()))
        start.queryAction().doAction(0)
        reader.wait("Search Finished!! in the status bar", 60,
                    lambda: "Search Finished!!" in (status_texts() or []))

        found = reader.nodes(frame, {pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE})
        results = [t for t in found if t.name == "Found files"]
        if not results:
            fail("no list named Found files; lists: %s" % [t.name for t in found])
        cells = [c.name for c in reader.nodes(results[0], {pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TREE_ITEM})]
        for name in ("a.tmp", "b.tmp"):
            if name not in cells:
                fail("the result list does not read %s after the sweep; it reads %s" % (name, cells))

        # A hidden view is not on the screen to a reader: neither the icon
        # view behind the details view nor the rule list behind the results,
        # nor any of their items.
        item_roles = {pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TREE_ITEM}
        lists = reader.nodes(frame, {pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE,
                                     pyatspi.ROLE_LIST})
        shown_lists = []
        for view in lists:
            view_showing = view.getState().contains(pyatspi.STATE_SHOWING)
            if view_showing:
                shown_lists.append(view.name)
                continue
            showing = [c.name for c in reader.nodes(view, item_roles)
                       if c.getState().contains(pyatspi.STATE_SHOWING)
                       or c.getState().contains(pyatspi.STATE_VISIBLE)]
            if showing:
                fail("the hidden view %s (%s) reports showing items: %s" % (view.name, view.getRoleName(), showing))
        if shown_lists != ["Found files"]:
            fail("the views on the screen should be the one result list; they are %s" % shown_lists)
        print("hidden views report no showing items; on the screen: %s" % shown_lists)

        named = toolbar()
        missing = [name for name in TOOLBAR_BUTTONS if name not in named]
        if missing:
            fail("toolbar buttons not found by name after the sweep: %s; found %s" % (missing, sorted(named)))
        for name in TOOLBAR_BUTTONS:
            if not named[name].description:
                fail("toolbar button %s has no description" % name)
            print("found toolbar button %r: %s" % (name, named[name].description))

        reader.pump(0.5)
        for said in ("Searching!!", "Search Finished!!"):
            if said not in reader.heard:
                fail("the status bar did not tell %r; heard %s" % (said, reader.heard))

        named["Exit"].queryAction().doAction(0)
        try:
            status = process.wait(30)
        except subprocess.TimeoutExpired:
            fail("the program did not close on its Exit button")
        if status != 0:
            fail("the program ended with status %d" % status)
        process = None
        print("PASS: every toolbar button read by its name after a sweep", flush=True)
    finally:
        if process is not None:
            process.kill()
            process.wait()
        xserver.stop()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
