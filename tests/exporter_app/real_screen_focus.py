#!/usr/bin/env python3
"""The window on a real screen (Xvfb with openbox as its window manager), driven with keys as a user drives it:
after each dialog it opens closes (the save panel cancelled, the save panel confirmed over "Do you want to
replace it?", the About box), the window has the keyboard again: its button opens the panel again, and Tab
moves its focus ring.

The window reads Arc's folder in the user's real home, so it runs in a mount namespace of its own with a
scratch home bound over the real one, holding a copy of a real Arc folder.

usage: real_screen_focus.py TAVOLIN_EXPORTER ARC_FOLDER
"""

import os
import pathlib
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


def wait_for(what, holds, seconds=15.0):
    """Polls until `holds()` is true; fails naming `what` after `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if holds():
            return
        time.sleep(0.1)
    raise AssertionError(f"waited {seconds:.0f} s for {what}")


class Screen:
    """A virtual display with openbox managing it."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                                        "-nolisten", "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as display:
            self.env = dict(os.environ, DISPLAY=":" + display.readline().strip())
        self.manager = subprocess.Popen(["openbox"], env=self.env, stderr=subprocess.DEVNULL)
        wait_for("openbox", lambda: self.focused() == "Openbox")

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)

    def focused(self):
        """The name of the window that has X's input focus; empty when that window is gone."""
        done = self.xdotool("getwindowfocus", "getwindowname")
        return done.stdout.strip() if done.returncode == 0 else ""

    def keys(self, *names):
        for name in names:
            self.xdotool("key", name)
            time.sleep(0.2)

    def pixels(self):
        return subprocess.run(["import", "-window", "root", "rgb:-"], env=self.env, capture_output=True).stdout

    def close(self):
        for process in (self.manager, self.server):
            process.terminate()
            process.wait(timeout=10)


def main():
    exporter, arc_folder = sys.argv[1:]
    missing = [tool for tool in ("Xvfb", "openbox", "xdotool", "import", "unshare") if shutil.which(tool) is None]
    if missing:
        print(f"SKIPPED: {', '.join(missing)} not installed")
        return SKIP
    real_home = pathlib.Path(pwd.getpwuid(os.getuid()).pw_dir)
    with tempfile.TemporaryDirectory(prefix="tavolin-focus-") as scratch:
        home = pathlib.Path(scratch) / "home"
        shutil.copytree(arc_folder, home / "Library" / "Application Support" / "Arc")
        existing = pathlib.Path(scratch) / "existing.json"
        existing.write_text("{}")
        screen = Screen()
        namespace = ["unshare", "--mount", "--propagation", "private"]
        if os.geteuid() != 0:
            namespace.append("--map-root-user")
        env = dict(screen.env, DBUS_SESSION_BUS_ADDRESS="disabled:", QT_QPA_PLATFORM="xcb",
                   XDG_RUNTIME_DIR=scratch)
        app = subprocess.Popen([*namespace, "sh", "-c", 'mount --bind "$0" "$1" && shift && exec "$@"',
                                str(home), str(real_home), exporter], env=env, stderr=subprocess.DEVNULL)
        failures = []

        def has_keyboard(after):
            wait_for(f"the window to have the keyboard after {after}", lambda: screen.focused() == window)

        def tab_moves_the_ring(after):
            before = screen.pixels()
            screen.keys("Tab")
            wait_for(f"Tab to move the ring after {after}", lambda: screen.pixels() != before, 3)

        def save_panel():
            wait_for("the save panel", lambda: screen.focused() not in (window, ""))

        try:
            window = "Tavolin Exporter"
            has_keyboard("the start")

            # The save panel cancelled: the keyboard reaches the button again, which opens the panel again.
            screen.keys("Tab", "Return")
            save_panel()
            screen.keys("Escape")
            has_keyboard("the save panel was cancelled")
            screen.keys("Return")
            save_panel()
            print("ok   the save panel cancelled: the window has the keyboard")

            # Saved over an existing file, the question whether to replace it answered with the keyboard.
            screen.keys("ctrl+a")
            screen.xdotool("type", "--delay", "20", str(existing))
            screen.keys("Return")
            wait_for("the question whether to replace the file",
                     lambda: len(screen.xdotool("search", "--onlyvisible", "--name", "Save As").stdout.split()) >= 2)
            screen.keys("alt+y")
            wait_for("the export saved over the file", lambda: '"tavolin-sidebar"' in existing.read_text())
            has_keyboard("the replace question and the save panel")
            tab_moves_the_ring("the replace question and the save panel")
            print("ok   saved over a file: the window has the keyboard and Tab moves its ring")

            # The About box, from the application menu, closed with Return.
            screen.keys("alt+t", "a")
            wait_for("the About box", lambda: screen.focused() not in (window, ""))
            screen.keys("Return")
            has_keyboard("the About box")
            tab_moves_the_ring("the About box")
            print("ok   the About box: the window has the keyboard and Tab moves its ring")
        except AssertionError as fault:
            failures.append(str(fault))
            print(f"FAIL {fault} (the keyboard is at {screen.focused() or 'a window that is gone'!r})")
        finally:
            app.terminate()
            app.wait(timeout=10)
            screen.close()
    if failures:
        return 1
    print("after every dialog the window has the keyboard")
    return 0


if __name__ == "__main__":
    sys.exit(main())
