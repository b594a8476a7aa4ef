#!/usr/bin/env python3
"""tavolin-core.exe on a real console under Wine: the console shows the text the tool wrote.

Usage: console_shows_text.py WINDOWS_EXE SOURCE_DIR

Wine gives a program started on a terminal a console that shows on that terminal, in the terminal's UTF-8;
`script` makes the terminal. A tool handing a console its UTF-8 bytes shows other characters there ("GrÃ¼ÃŸe");
through WriteConsoleW it shows "Grüße". Standard error sent to a file meanwhile keeps its bytes. Wine must already
run with WINEPREFIX set.
"""

import os
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile

windows_exe = os.path.abspath(sys.argv[1])
source = pathlib.Path(sys.argv[2]).resolve()
wine_run = source / "scripts" / "wine-run.sh"
failures = []
# The console draws on the terminal with escape sequences, and moves the cursor over blanks.
drawing = re.compile(rb"\x1b\[([0-9;?]*)([A-Za-z])|\x1b\][^\x07]*\x07")


def as_text(match):
    blanks = match.group(2) == b"C" and match.group(1).isdigit()
    return b" " * int(match.group(1)) if blanks else b""


def on_console(args, redirect=""):
    """What a terminal shows for the tool run on Wine's console there, without the drawing."""
    command = " ".join(shlex.quote(str(a)) for a in [wine_run, windows_exe] + args) + redirect
    environment = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    done = subprocess.run(["script", "-qec", command, "/dev/null"], stdin=subprocess.DEVNULL,
                          capture_output=True, env=environment, timeout=120)
    return done.returncode, drawing.sub(as_text, done.stdout).replace(b"\r", b"").replace(b"\n", b"")


def check(name, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + name, flush=True)
    if not condition:
        failures.append(name)
        print("     " + detail[:2000], flush=True)


with tempfile.TemporaryDirectory(prefix="tavolin-console-") as scratch:
    scratch = pathlib.Path(scratch)
    fixture = source / "tests/fixtures/real/arc-multi-profile"
    target = "/nowhere/Grüße.json"

    status, shown = on_console(["resolve-address", "https://例え.jp/パス"])
    check("standard output's lines", status == 0 and "https://例え.jp/パス".encode() in shown, repr(shown))

    status, shown = on_console(["read-arc-folder", fixture, "-o", target])
    check("standard error's lines", status == 1 and target.encode() in shown, repr(shown))

    status, shown = on_console(["read-arc-folder", fixture])
    check("an export written to standard output", status == 0 and "Café".encode() in shown
          and "Notes “β”".encode() in shown, repr(shown[:2000]))

    # Standard error to a file: the UTF-8 bytes, lines ending in "\r\n" as standard error's always do.
    errors = scratch / "errors.txt"
    status, shown = on_console(["read-arc-folder", fixture, "-o", target], f" 2>{shlex.quote(str(errors))}")
    check("standard error to a file beside a console", status == 1 and errors.read_bytes() ==
          f"tavolin-core: cannot write {target}: No such file or directory\r\n".encode(),
          repr(errors.read_bytes()))

print(f"{len(failures)} failed" if failures else "all shown as written")
sys.exit(1 if failures else 0)
