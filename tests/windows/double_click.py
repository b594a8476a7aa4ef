#!/usr/bin/env python3
"""tavolin-core.exe started as a double-click starts it, under Wine.

Usage: double_click.py LINUX_TOOL WINDOWS_EXE SOURCE_DIR

With no arguments in a console of its own (Explorer's way), the exe finds Arc's package in the local application
data, saves the export and the bookmarks file into Downloads, byte for byte what the Linux build's
`read-arc-folder` gives, names both, numbers the names the second time without touching the first files, and
waits for Enter; with no Arc package it says where it looked. Started from cmd's console it prints the usage
and exits 2. new_console.exe (built beside the exe) starts it in a console of its own with its output readable;
`start /wait` starts it as Explorer does, output unseen. Wine must already run with WINEPREFIX set.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

# The record of checks shared with the other comparisons, in tests/support.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
from checks import check, finish  # noqa: E402
import time

linux_tool, windows_exe = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
source = pathlib.Path(sys.argv[3]).resolve()
wine_run = source / "scripts" / "wine-run.sh"
new_console = os.path.join(os.path.dirname(windows_exe), "new_console.exe")
fixture = source / "tests/fixtures/real/arc-multi-profile"


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def double_clicked():
    """Runs the exe in a console of its own; gives its status, its text, and whether it waited for Enter."""
    # Explorer, which the exe opens to show the file, goes on running with Wine's standard error: a pipe there
    # would never end.
    started = subprocess.Popen([str(wine_run), new_console, windows_path(windows_exe)], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    text = b""
    while not text.endswith(b"Press Enter to close this window.\n"):
        line = started.stdout.readline()
        if not line:
            break
        text += line
    time.sleep(0.3)
    waited = started.poll() is None
    out, _ = started.communicate(b"\n", timeout=60)
    return started.returncode, (text + out).decode(), waited


prefix = pathlib.Path(os.environ["WINEPREFIX"])
user = os.environ.get("USER") or "root"
home = prefix / "drive_c" / "users" / user
package = home / "AppData/Local/Packages/TheBrowserCompany.Arc_ttt1ap7aakyb4"
downloads = home / "Downloads"
windows_downloads = f"C:\\users\\{user}\\Downloads\\"

with tempfile.TemporaryDirectory(prefix="tavolin-downloads-") as scratch:
    # A new prefix links Downloads to the Unix home folder: for the run it is a folder of the test's own.
    kept = downloads.with_name("Downloads.kept-by-double-click")
    if downloads.is_symlink() or downloads.exists():
        downloads.rename(kept)
    downloads.symlink_to(scratch)
    try:
        status, text, waited = double_clicked()
        check("with no Arc package it says where it looked, exits 3 and waits for Enter",
              status == 3 and waited and text.startswith(
                  "Arc's sidebar was not found in %LOCALAPPDATA%\\Packages\\TheBrowserCompany.Arc_…\n")
              and text.endswith("\nPress Enter to close this window.\n") and not os.listdir(scratch),
              repr((status, text, waited)))

        shutil.copytree(fixture, package / "LocalCache/Local/Arc")
        export = subprocess.run([linux_tool, "read-arc-folder", fixture], capture_output=True, check=True).stdout
        bookmarks = subprocess.run([linux_tool, "read-arc-folder", fixture, "--format", "bookmarks"],
                                   capture_output=True, check=True).stdout
        # The window's sentence, the first line of what `export` prints.
        summary = subprocess.run([linux_tool, "export", fixture, "-o", pathlib.Path(scratch) / "linux.json"],
                                 capture_output=True, check=True).stdout.decode().splitlines(keepends=True)[0]
        os.remove(pathlib.Path(scratch) / "linux.json")

        status, text, waited = double_clicked()
        named = re.findall(r"^    (.*)$", text, re.MULTILINE)
        files = {name: (pathlib.Path(scratch) / name).read_bytes() for name in os.listdir(scratch)}
        check("a double-click saves the export and the bookmarks file into Downloads and waits for Enter",
              status == 0 and waited and text.startswith(summary) and len(named) == 2
              and all(path.startswith(windows_downloads) for path in named)
              and files == {named[0][len(windows_downloads):]: export, named[1][len(windows_downloads):]: bookmarks}
              and re.fullmatch(r"Arc export \d{4}-\d\d-\d\d\.json", named[0][len(windows_downloads):]) is not None
              and text.endswith("\nPress Enter to close this window.\n")
              # Explorer shows the file where Wine has a display; without one the text says where to look.
              and ("could not be opened" in text) != bool(os.environ.get("DISPLAY")),
              repr((status, text, waited, sorted(files))))

        done = subprocess.run([str(wine_run), "start", "/wait", "/unix", windows_exe], input=b"\n",
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        now = {name: (pathlib.Path(scratch) / name).read_bytes() for name in os.listdir(scratch)}
        numbered = {re.sub(r" \(2\)(\.\w+)$", r"\1", name): data for name, data in now.items() if name not in files}
        check("started by `start` as Explorer starts it, the second export is numbered and the first kept",
              done.returncode == 0 and {k: now[k] for k in files} == files and len(now) == 4
              and numbered == files, repr((done.returncode, sorted(now))))

        done = subprocess.run([str(wine_run), new_console, "C:\\windows\\system32\\cmd.exe", "/c",
                               windows_path(windows_exe)], input=b"\n", capture_output=True, timeout=60)
        check("started from cmd's console it prints the usage and exits 2",
              done.returncode == 2 and done.stderr.startswith(b"usage: tavolin-core") and len(os.listdir(scratch)) == 4,
              repr((done.returncode, done.stderr[:200])))

        # Windows still names the Downloads folder when it is gone: the words say so, and nothing is saved.
        downloads.unlink()
        try:
            status, text, waited = double_clicked()
        finally:
            downloads.symlink_to(scratch)
        check("with its Downloads folder gone it says the folder does not exist, exits 1 and saves nothing",
              status == 1 and waited and f"Your Downloads folder {windows_downloads[:-1]} does not exist, so nothing "
              "was saved.\n" in text and len(os.listdir(scratch)) == 4, repr((status, text, waited)))
    finally:
        shutil.rmtree(package, ignore_errors=True)
        downloads.unlink()
        if kept.is_symlink() or kept.exists():
            kept.rename(downloads)

finish("all as a double-click should be")
