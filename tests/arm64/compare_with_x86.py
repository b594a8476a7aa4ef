#!/usr/bin/env python3
"""tavolin-core built for 64-bit ARM, under qemu-aarch64, against the x86-64 build of the same source.

Usage: compare_with_x86.py X86_TOOL ARM_TOOL SOURCE_DIR SIDEBAR_GENERATOR

Each run gives the same exit status, the same standard output and error, and the same files, byte for byte:
every subcommand on the real folders, both formats, the refusals, the services and the constants; a generated
64 MiB sidebar (SIDEBAR_GENERATOR is the x86-64 bench-generate-sidebar); and every input of the fuzz corpora
and regressions, read as a sidebar (read-arc-folder, both formats), as an export (bookmarks), as an address
(resolve-address) and as tabs (select-tabs-to-rest). The ARM tool runs through the emulator named by
QEMU_AARCH64 (default qemu-aarch64), with or without the kernel's binfmt_misc registration.
"""

import concurrent.futures
import hashlib
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

# The record of checks shared with the other comparisons, in tests/support.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
from checks import check, finish  # noqa: E402

x86_tool, arm_tool = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
source = pathlib.Path(sys.argv[3]).resolve()
generator = os.path.abspath(sys.argv[4])
emulator = os.environ.get("QEMU_AARCH64", "qemu-aarch64")


def run(program, args, stdin=b""):
    command = [emulator, arm_tool] if program == "arm" else [x86_tool]
    done = subprocess.run(command + [a if isinstance(a, bytes) else str(a) for a in args], input=stdin,
                          capture_output=True, timeout=300)
    return done.returncode, done.stdout, done.stderr


def shown(result):
    status, out, err = result[:3]
    if len(out) > 300:
        out = f"{len(out)} bytes, sha256 {hashlib.sha256(out).hexdigest()[:16]}"
    return f"status {status}, stdout {out!r:.300}, stderr {err[:300]!r}"


def both(args, stdin=b"", outputs=()):
    """Runs both programs; `outputs` are files each writes, read after the run and removed."""
    results = {}
    for program in ("x86", "arm"):
        results[program] = run(program, args, stdin)
        results[program] += tuple(pathlib.Path(f).read_bytes() if os.path.exists(f) else None for f in outputs)
        for f in outputs:
            if os.path.exists(f):
                os.remove(f)
    return results["x86"], results["arm"]


def difference(x86, arm):
    return (f"x86-64: {shown(x86)}\narm64:  {shown(arm)}" + ("\nfiles differ" if x86[3:] != arm[3:] else ""))


def same(name, args, stdin=b"", outputs=()):
    x86, arm = both(args, stdin, outputs)
    check(name, x86 == arm, difference(x86, arm))
    return x86


fixtures = [source / "tests/fixtures/real/arc-home-profiles", source / "tests/fixtures/real/arc-multi-profile",
            source / "examples/arc-sample", source / "tests/fixtures/windows/arc-home-profiles"]
hostile = source / "tests/browser/hostile-export.json"
corpora = sorted(p for p in (source / "fuzz/corpus").iterdir() if p.is_dir()) + [source / "fuzz/regressions"]

with tempfile.TemporaryDirectory(prefix="tavolin-arm64-") as scratch:
    scratch = pathlib.Path(scratch)

    # The real folders, both formats, to standard output and to files.
    for folder in fixtures:
        for fmt in ("tavolin", "bookmarks"):
            status, out, _ = same(f"read-arc-folder {folder.parent.name}/{folder.name} --format {fmt}",
                                  ["read-arc-folder", folder, "--format", fmt])
            check("  ... succeeded with an export", status == 0 and len(out) > 0)
            same(f"export {folder.name} --format {fmt} -o FILE",
                 ["export", folder, "--format", fmt, "-o", scratch / "out"], outputs=[scratch / "out"])

    # A saved export (made here), and the hostile one, as bookmarks files.
    saved = scratch / "saved.json"
    saved.write_bytes(run("x86", ["read-arc-folder", fixtures[1]])[1])
    for export in (saved, hostile):
        same(f"bookmarks {export.name}", ["bookmarks", export])
        same(f"bookmarks {export.name} -o FILE", ["bookmarks", export, "-o", scratch / "b.html"],
             outputs=[scratch / "b.html"])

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
        ("-o into a missing folder", ["read-arc-folder", fixtures[0], "-o", scratch / "missing" / "x.json"]),
        ("export -o onto a folder", ["export", fixtures[0], "-o", scratch / "not-json"]),
        ("export -o onto its own sidebar", ["export", fixtures[0], "-o", fixtures[0] / "StorableSidebar.json"]),
        ("select-tabs-to-rest without a budget", ["select-tabs-to-rest"]),
    ]:
        status, _, _ = same(f"refusal: {name}", args)
        check("  ... refused", status != 0)

    # The services and the constants.
    for text in ["example.com", "https://例え.jp/パス", "not an address", "  localhost:8080  ", "Über alles",
                 "http://[::1]:80/a b", "ftp://x", ""]:
        same(f"resolve-address {text!r}", ["resolve-address", text])
    same("select-tabs-to-rest", ["select-tabs-to-rest", "--budget", "100"],
         stdin=b"1 50 10\n2 80 5\n3 30 1\n\n4 10 20\n")
    same("select-tabs-to-rest with a malformed line", ["select-tabs-to-rest", "--budget", "1"], stdin=b"1 2\n")
    for command in ("version", "arc-folder-in-home", "sidebar-file-extension"):
        same(command, [command])

    # A generated 64 MiB sidebar: every scan loop at width over long runs.
    large = scratch / "large"
    subprocess.run([generator, "64", large], check=True, capture_output=True)
    for fmt in ("tavolin", "bookmarks"):
        status, out, _ = same(f"read-arc-folder of a generated 64 MiB sidebar --format {fmt}",
                              ["read-arc-folder", large, "--format", fmt])
        check(f"  ... succeeded with an export of {len(out)} bytes", status == 0 and len(out) > 1 << 20)
        if fmt == "tavolin":
            (scratch / "large-export.json").write_bytes(out)
    same("bookmarks of the 64 MiB sidebar's export", ["bookmarks", scratch / "large-export.json"])
    (scratch / "large-export.json").unlink()

    # Every input of the fuzz corpora and regressions, through the four readers of outside bytes. Each input
    # is compared on its own; two runs at a time.
    def cases(corpus):
        for index, path in enumerate(sorted(p for p in corpus.iterdir() if p.is_file())):
            data = path.read_bytes()
            folder = scratch / "corpus" / corpus.name / str(index)
            folder.mkdir(parents=True)
            shutil.copyfile(path, folder / "StorableSidebar.json")
            for fmt in ("tavolin", "bookmarks"):
                yield path, f"read-arc-folder --format {fmt}", ["read-arc-folder", folder, "--format", fmt], b""
            yield path, "bookmarks", ["bookmarks", path], b""
            # An argument holds no NUL byte: the text up to the first.
            yield path, "resolve-address", ["resolve-address", data.split(b"\0")[0][:65536]], b""
            yield path, "select-tabs-to-rest", ["select-tabs-to-rest", "--budget", "1000000"], data

    def compare(case):
        path, command, args, stdin = case
        x86, arm = both(args, stdin)
        return path, command, x86 == arm, difference(x86, arm)

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for corpus in corpora:
            outcomes = list(pool.map(compare, cases(corpus)))
            differing = [(path, command, detail) for path, command, equal, detail in outcomes if not equal]
            inputs = len({path for path, *_ in outcomes})
            check(f"{corpus.relative_to(source)}: {inputs} inputs, {len(outcomes)} runs",
                  inputs > 0 and not differing,
                  "\n".join(f"{path.name} {command}:\n{detail}" for path, command, detail in differing[:5]))

finish("all the same")
