#!/usr/bin/env python3
"""tavolin-core.exe under Wine against the Linux build of the same source.

Usage: compare_with_linux.py LINUX_TOOL WINDOWS_EXE SOURCE_DIR

Every subcommand, both formats, the refusals, non-ASCII folder and file names, and the Windows-shaped sidebar:
each run gives the same exit status, the same standard output and error, and the same files, byte for byte.
Then what only Windows has: `export` with no folder finds Arc's folder among its packages in the local
application data, and `-o` refuses a read-only target and keeps it. Wine must already run with WINEPREFIX set;
a wine server kept running for the whole run makes each start cost a fraction of a second.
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

linux_tool, windows_exe = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
source = pathlib.Path(sys.argv[3]).resolve()
wine_run = source / "scripts" / "wine-run.sh"


def run(program, args, stdin=b"", cwd=None):
    command = [str(wine_run), windows_exe] if program == "windows" else [linux_tool]
    done = subprocess.run(command + [str(a) for a in args], input=stdin, capture_output=True, cwd=cwd,
                          timeout=120)
    # Standard error stays in text mode, as a console expects: its lines end in "\r\n" on Windows.
    stderr = done.stderr.replace(b"\r\n", b"\n") if program == "windows" else done.stderr
    stdout = done.stdout
    if program == "windows":
        # `export` names the file it saved as each system names it: Z:\x\y under Wine is /x/y.
        stdout = re.sub(rb"^Saved Z:(.*)$", lambda m: b"Saved " + m.group(1).replace(b"\\", b"/"), stdout,
                        flags=re.M)
    return done.returncode, stdout, stderr

def windows_form_of(path):
    """The path as Windows names it under Wine, on drive Z:."""
    return "Z:" + str(path).replace("/", "\\")


def same(name, args, stdin=b"", outputs=()):
    """Runs both programs; `outputs` are files each writes, compared after the run and removed."""
    results = {}
    for program in ("linux", "windows"):
        results[program] = run(program, args, stdin)
        results[program] += tuple(pathlib.Path(f).read_bytes() if os.path.exists(f) else None for f in outputs)
        for f in outputs:
            if os.path.exists(f):
                os.remove(f)
    linux, windows = results["linux"], results["windows"]
    check(name, linux == windows,
          f"linux:   status {linux[0]}, stdout {linux[1][:300]!r}, stderr {linux[2][:300]!r}\n"
          f"windows: status {windows[0]}, stdout {windows[1][:300]!r}, stderr {windows[2][:300]!r}"
          + ("\nfiles differ" if linux[3:] != windows[3:] else ""))
    return linux


fixtures = [source / "tests/fixtures/real/arc-home-profiles", source / "tests/fixtures/real/arc-multi-profile",
            source / "examples/arc-sample", source / "tests/fixtures/windows/arc-home-profiles"]
hostile = source / "tests/browser/hostile-export.json"

with tempfile.TemporaryDirectory(prefix="tavolin-windows-") as scratch:
    scratch = pathlib.Path(scratch)

    # The real folders, both formats, to standard output and to files.
    for folder in fixtures:
        if not folder.exists():
            continue
        for fmt in ("tavolin", "bookmarks"):
            status, out, _ = same(f"read-arc-folder {folder.parent.name}/{folder.name} --format {fmt}",
                                  ["read-arc-folder", folder, "--format", fmt])
            check(f"  ... succeeded with an export", status == 0 and len(out) > 0)
            same(f"read-arc-folder {folder.name} --format {fmt} -o FILE",
                 ["read-arc-folder", folder, "--format", fmt, "-o", scratch / "out"], outputs=[scratch / "out"])
    windows_form = source / "tests/fixtures/windows/arc-home-profiles"
    if windows_form.exists():
        _, from_windows, _ = run("windows", ["read-arc-folder", windows_form])
        _, from_mac, _ = run("windows", ["read-arc-folder", source / "tests/fixtures/real/arc-home-profiles"])
        check("a sidebar naming its sections only in newContainerIDs exports as the same sidebar with containerIDs",
              from_windows == from_mac and len(from_mac) > 0)

    # Standard output is binary: no "\r" is added before any "\n".
    _, out, _ = run("windows", ["read-arc-folder", fixtures[0]])
    check("standard output carries no \\r", b"\r" not in out and out.count(b"\n") > 10)

    # A saved export (made here), and the hostile one, as bookmarks files.
    saved = scratch / "saved.json"
    saved.write_bytes(run("linux", ["read-arc-folder", fixtures[1]])[1])
    for export in (saved, hostile):
        same(f"bookmarks {export.name}", ["bookmarks", export])
        same(f"bookmarks {export.name} -o FILE", ["bookmarks", export, "-o", scratch / "b.html"],
             outputs=[scratch / "b.html"])

    # Folder and file names beyond any code page.
    named = scratch / "Über 例 Ελλάδα 🏡" / "Arc"
    shutil.copytree(fixtures[0], named)
    same("read-arc-folder of a folder named in several scripts", ["read-arc-folder", named])
    same("read-arc-folder -o a file named in several scripts",
         ["read-arc-folder", named, "-o", scratch / "Ausgabe 例.json"], outputs=[scratch / "Ausgabe 例.json"])
    same("export of that folder to a file named in several scripts",
         ["export", named, "-o", scratch / "Übersicht 例.json"], outputs=[scratch / "Übersicht 例.json"])
    status = same("export to a file named with 255 characters",
                  ["export", named, "-o", scratch / ("n" * 250 + ".json")],
                  outputs=[scratch / ("n" * 250 + ".json")])[0]
    check("  ... saved", status == 0)
    same("export --format bookmarks of that folder",
         ["export", named, "--format", "bookmarks", "-o", scratch / "Lesezeichen 例.html"],
         outputs=[scratch / "Lesezeichen 例.html"])

    # The refusals.
    (scratch / "dir-in-place" / "StorableSidebar.json").mkdir(parents=True)
    (scratch / "not-json").mkdir()
    (scratch / "not-json" / "StorableSidebar.json").write_bytes(b"{\"version\": 1, \"sidebar\": [")
    (scratch / "other.txt").write_bytes(b"not an export")
    for name, args in [
        ("no arguments", []),
        ("unknown command", ["frobnicate"]),
        ("read-arc-folder without a folder", ["read-arc-folder"]),
        ("unknown format", ["read-arc-folder", fixtures[0], "--format", "xml"]),
        ("missing folder", ["read-arc-folder", scratch / "missing"]),
        ("a folder in the sidebar file's place", ["read-arc-folder", scratch / "dir-in-place"]),
        ("a sidebar that is not JSON", ["read-arc-folder", scratch / "not-json"]),
        ("bookmarks of a file that is no export", ["bookmarks", scratch / "other.txt"]),
        ("bookmarks of a missing file", ["bookmarks", scratch / "missing.json"]),
        ("bookmarks of a folder", ["bookmarks", scratch / "not-json"]),
        ("-o into a missing folder", ["read-arc-folder", fixtures[0], "-o", scratch / "missing" / "x.json"]),
        ("export -o onto a folder", ["export", fixtures[0], "-o", scratch / "not-json"]),
        ("select-tabs-to-rest without a budget", ["select-tabs-to-rest"]),
    ]:
        status, _, _ = same(f"refusal: {name}", args)
        check(f"  ... refused", status != 0)

    # The services and the constants.
    for text in ["example.com", "https://例え.jp/パス", "not an address", "  localhost:8080  ", "Über alles"]:
        same(f"resolve-address {text!r}", ["resolve-address", text])
    same("select-tabs-to-rest", ["select-tabs-to-rest", "--budget", "100"],
         stdin=b"1 50 10\n2 80 5\n3 30 1\n\n4 10 20\n")
    same("select-tabs-to-rest with a malformed line", ["select-tabs-to-rest", "--budget", "1"], stdin=b"1 2\n")
    # Standard input is binary: a Ctrl-Z byte is a byte of line 2, not the end of the input.
    same("select-tabs-to-rest with a Ctrl-Z byte", ["select-tabs-to-rest", "--budget", "1"],
         stdin=b"1 50 10\n\x1a2 80 5\n3 30 1\n")
    same("select-tabs-to-rest with Windows line ends", ["select-tabs-to-rest", "--budget", "100"],
         stdin=b"1 50 10\r\n2 80 5\r\n")
    for command in ("version", "arc-folder-in-home", "sidebar-file-extension"):
        same(command, [command])

    # Only on Windows: Arc's folder among its packages in local application data, found by `export` alone.
    prefix = pathlib.Path(os.environ["WINEPREFIX"])
    user = os.environ.get("USER") or "root"
    packages = prefix / "drive_c" / "users" / user / "AppData" / "Local" / "Packages"
    status, out, err = run("windows", ["export", "-o", scratch / "none.json"])
    check("export with no Arc package finds no Arc data", (status, err) == (3, b"NoArcData\n"), repr((status, err)))
    arc = packages / "TheBrowserCompany.Arc_ttt1ap7aakyb4" / "LocalCache" / "Local" / "Arc"
    shutil.copytree(fixtures[1], arc)
    older = packages / "TheBrowserCompany.Arc_oldbeta" / "LocalCache" / "Local" / "Arc"
    shutil.copytree(fixtures[0], older)
    os.utime(older / "StorableSidebar.json", (1_000_000_000, 1_000_000_000))
    target = scratch / "Arc export 例.json"
    status, out, err = run("windows", ["export", "-o", target])
    _, expected_summary, _ = run("linux", ["export", fixtures[1], "-o", scratch / "linux.json"])
    check("export with no folder reads the package whose sidebar was written last",
          status == 0 and target.read_bytes() == (scratch / "linux.json").read_bytes()
          and out == expected_summary.split(b"\n")[0] + b"\nSaved " + str(target).encode() + b"\n",
          repr((status, out, err)))
    with tempfile.TemporaryDirectory(prefix="tavolin-export-") as here:
        status, out, err = run("windows", ["export"], cwd=here)
        made = list(pathlib.Path(here).iterdir())
        check("export with no file writes the suggested name in the current folder",
              status == 0 and len(made) == 1 and made[0].name.startswith("Arc export ")
              and made[0].read_bytes() == (scratch / "linux.json").read_bytes(), repr((status, err, made)))
    shutil.rmtree(packages)

    # No command writes over its own input, however Windows spells it: case, "\\?\\", "..", either separator.
    own = scratch / "own" / "Arc"
    shutil.copytree(fixtures[0], own)
    sidebar_bytes = (own / "StorableSidebar.json").read_bytes()
    exported = scratch / "own" / "export.json"
    exported.write_bytes(run("linux", ["read-arc-folder", own])[1])
    export_bytes = exported.read_bytes()
    windows_own = windows_form_of(own)
    for name, args, target in [
        ("the same path", ["read-arc-folder", own, "-o"], str(own / "StorableSidebar.json")),
        ("another case", ["export", own, "-o"], str(own / "storablesidebar.JSON")),
        ("a drive path", ["export", own, "--format", "bookmarks", "-o"], windows_own + "\\StorableSidebar.json"),
        ("a \\\\?\\ path", ["export", own, "-o"], "\\\\?\\" + windows_own + "\\StorableSidebar.json"),
        ("through ..", ["export", windows_own, "-o"], windows_own + "\\..\\Arc\\StorableSidebar.json"),
        ("a \\\\?\\ folder", ["read-arc-folder", "\\\\?\\" + windows_own, "-o"],
         str(own / "StorableSidebar.json")),
        ("bookmarks over the export", ["bookmarks", exported, "-o"], str(exported).upper().replace("/", "\\")),
    ]:
        status, out, err = run("windows", args + [target])
        why = b"the export file being read" if args[0] == "bookmarks" else b"Arc's sidebar file"
        check(f"refused to write over its input: {name}",
              status == 1 and err == b"tavolin-core: cannot write " + target.encode() + b": that is " + why
              + b", which is never written over\n"
              and (own / "StorableSidebar.json").read_bytes() == sidebar_bytes
              and exported.read_bytes() == export_bytes
              and sorted(p.name for p in own.iterdir()) == ["StorableSidebar.json"], repr((status, err)))

    # Through cmd, as a user appends: a handle Wine makes of a Linux descriptor tells nothing of its file.
    appended_err = scratch / "own" / "appended.err"
    in_cmd = (f"{windows_form_of(windows_exe)} read-arc-folder {windows_own} "
              f">> {windows_own}\\StorableSidebar.json 2> {windows_form_of(appended_err)}")
    done = subprocess.run([str(wine_run), "cmd", "/c", in_cmd], capture_output=True, timeout=120)
    check("refused to write over its input: standard output appended to the sidebar",
          done.returncode == 1 and appended_err.read_bytes().replace(b"\r\n", b"\n") == b"tavolin-core: cannot "
          b"write standard output: that is Arc's sidebar file, which is never written over\n"
          and (own / "StorableSidebar.json").read_bytes() == sidebar_bytes,
          repr((done.returncode, appended_err.read_bytes() if appended_err.exists() else None)))

    # Paths as Windows writes them.
    status, out, _ = run("windows", ["read-arc-folder", "\\\\?\\" + windows_own])
    check("a \\\\?\\ folder without a final separator is read", status == 0 and out == export_bytes, repr(status))
    status, _, err = run("windows", ["read-arc-folder", str(scratch / "a<b|c")])
    check("a folder Windows cannot name has no Arc data, as on Linux", (status, err) == (3, b"NoArcData\n"),
          repr((status, err)))
    for swallowed in (windows_own + '" -o Z:\\x.json', '"' + windows_own + '"'):
        status, out, err = run("windows", ["export", swallowed])
        check(f"a quote cmd kept open is named as such: {swallowed}",
              status == 2 and out == b"" and err == b"tavolin-core: " + swallowed.encode() + b" is not a name: no "
              b"Windows name holds a quotation mark. In a Command Prompt a \\ just before a closing quote keeps "
              b"the quote open; write \"" + windows_own.encode() + b"\" without the last \\\n", repr((status, err)))

    # Saving the Windows way: an existing file is replaced, a read-only one refused and kept.
    existing = scratch / "existing.json"
    existing.write_bytes(b"old")
    status, _, _ = run("windows", ["export", fixtures[0], "-o", existing])
    check("export -o replaces an existing file", status == 0 and existing.read_bytes() != b"old")
    existing.chmod(0o444)  # Wine shows a file without write permission as read-only
    before = existing.read_bytes()
    status, _, err = run("windows", ["export", fixtures[1], "-o", existing])
    check("export -o refuses a read-only file and keeps it",
          status == 1 and b"Permission denied" in err and existing.read_bytes() == before, repr((status, err)))
    # Names Windows reads otherwise than they are typed: the file saved is said as Windows names it.
    status, out, err = run("windows", ["export", fixtures[0], "-o", windows_form_of(scratch / "dotted") + "."])
    check("export -o \"name.\" says it saved \"name\"",
          status == 0 and out.endswith(b"\nSaved " + str(scratch / "dotted").encode() + b"\n")
          and (scratch / "dotted").exists(), repr((status, out, err)))
    status, out, err = run("windows", ["export", fixtures[0], "-o", "NUL"])
    check("export -o NUL is refused as a device",
          (status, err) == (1, b"tavolin-core: cannot write NUL: a device, not a file\n"), repr((status, err)))
    leftovers = [p.name for p in scratch.iterdir() if p.name.startswith(("existing.json.", ".tavolin-"))]
    check("a refused or finished save leaves no temporary file", leftovers == [], repr(leftovers))

finish("all the same")
