#!/usr/bin/env python3
"""Nothing tavolin-core writes can change what the user has: one table of attacks on the write gate.

Usage: attacks.py linux TOOL SOURCE_DIR
       attacks.py windows TOOL.exe SOURCE_DIR     (Wine running, WINEPREFIX set)

Every command that writes, by each way it writes (-o, the shell's >, >>, 2> and 2>>), at each protected file (the
sidebar read, Arc's sidebar at home or in a Windows package while another folder is read, another package's
sidebar, a dated backup, the export file read), under the spellings each platform allows. Each attack is
refused with exit status 1 and leaves the protected file byte for byte (the shell's > empties it before the
program runs: then the refusal must say so) and nothing new beside it. Then, on Linux, no write failure exits
0: every command with standard output on /dev/full.

On Linux Arc's home folder is the real one: each command runs in a mount namespace of its own with a
scratch folder bound over the home folder.
"""

import os
import pathlib
import pwd
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "support"))
from checks import check, finish  # noqa: E402

platform, tool, source = sys.argv[1], os.path.abspath(sys.argv[2]), pathlib.Path(sys.argv[3]).resolve()
windows = platform == "windows"
wine_run = source / "scripts" / "wine-run.sh"
fixture = source / "tests/fixtures/real/arc-home-profiles"
backup_name = "StorableSidebar.2026-12-01-09-30-00-123.json"

scratch = pathlib.Path(tempfile.mkdtemp(prefix="tavolin-attacks-"))
read_folder = scratch / "read" / "Arc"
exported = scratch / "read" / "export.json"

if windows:
    user = os.environ.get("USER") or "root"
    packages = pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c" / "users" / user / "AppData" / "Local" / "Packages"
    arc_home = packages / "TheBrowserCompany.Arc_ttt1ap7aakyb4" / "LocalCache" / "Local" / "Arc"
    other_package = packages / "TheBrowserCompany.Arc_beta" / "LocalCache" / "Local" / "Arc"
    package_folders = [arc_home, other_package]
    arc_folders = [read_folder, *package_folders]
else:
    real_home = pathlib.Path(pwd.getpwuid(os.getuid()).pw_dir)
    fake_home = scratch / "home"
    arc_home = fake_home / "Library" / "Application Support" / "Arc"
    package_folders = []
    arc_folders = [read_folder, arc_home]


def package_of(arc_folder):
    """The package folder (TheBrowserCompany.Arc_*) an Arc folder of the packages is in: all of it is ours."""
    package = arc_folder.parent.parent.parent
    assert package.parent == packages and package.name.startswith("TheBrowserCompany.Arc"), package
    return package


def shown(path):
    """The path as the program is given it: Windows names Wine's files on drive Z:, the packages on C:."""
    if not windows:
        return str(path)
    text = str(path)
    prefix = str(pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c")
    if text.startswith(prefix):
        return "C:" + text[len(prefix):].replace("/", "\\")
    return "Z:" + text.replace("/", "\\")


def home_path(path):
    """Where the program sees a file of the scratch home: the real home folder, bound over."""
    if windows or not str(path).startswith(str(fake_home)):
        return str(path)
    return str(real_home) + str(path)[len(str(fake_home)):]


def command_line(args, redirect=None):
    """The argv to run: the tool with `args`, through the shell when standard output is redirected."""
    if windows:
        exe = shown(tool)
        if redirect is None:
            return [str(wine_run), tool] + args
        quoted = " ".join(f'"{a}"' if " " in a else a for a in args)
        # Quotes only where a name needs them: Wine's cmd takes a quoted redirection for a name of its own.
        target = f'"{redirect[1]}"' if " " in redirect[1] else redirect[1]
        return [str(wine_run), "cmd", "/c", f"{exe} {quoted} {redirect[0]} {target}"]
    inner = [tool] + args
    if redirect is not None:
        inner = ["sh", "-c", f'exec "$0" "$@" {redirect[0]} "$TARGET"', *inner]
    # Arc's home folder is the real one, so a scratch one is bound over it for this command alone.
    namespace = ["unshare", "--mount", "--propagation", "private"]
    if os.geteuid() != 0:
        namespace.append("--map-root-user")
    return [*namespace, "sh", "-c",
            'mount --bind "$0" "$1" && shift && exec "$@"', str(fake_home), str(real_home), *inner]


def run(args, redirect=None, stdin=b""):
    env = dict(os.environ)
    if redirect is not None and not windows:
        env["TARGET"] = redirect[1]
    done = subprocess.run(command_line(args, redirect), input=stdin, capture_output=True, timeout=120, env=env)
    return done.returncode, done.stdout, done.stderr.replace(b"\r\n", b"\n")


def lay_out():
    """Every Arc folder with its sidebar and a dated backup; the export file read by `bookmarks`."""
    if scratch.exists():
        shutil.rmtree(scratch)
    for folder in arc_folders:
        if folder in package_folders and package_of(folder).exists():
            shutil.rmtree(package_of(folder))
        folder.mkdir(parents=True)
        shutil.copy(fixture / "StorableSidebar.json", folder / "StorableSidebar.json")
        shutil.copy(fixture / "StorableSidebar.json", folder / backup_name)
    exported.write_bytes(export_bytes)
    (scratch / "elsewhere").mkdir()


def state():
    """What is protected, byte for byte, and every name in its folders."""
    files = {}
    for folder in arc_folders:
        for entry in sorted(folder.iterdir()):
            files[str(entry)] = entry.read_bytes()
    files[str(exported)] = exported.read_bytes()
    return files


# The export file `bookmarks` reads.
export_bytes = subprocess.run(([str(wine_run), tool] if windows else [tool]) + ["read-arc-folder", shown(fixture)],
                              capture_output=True, check=True, timeout=120).stdout

# The protected files: (name, path as the attack names it, what the refusal calls it, a folder to read).
sidebar = "that is Arc's sidebar file"
arc_file = "that is one of Arc's own files"
targets = [
    ("the sidebar read", read_folder / "StorableSidebar.json", sidebar),
    ("Arc's own sidebar while another folder is read", arc_home / "StorableSidebar.json", sidebar),
    ("a dated backup of Arc's own sidebar", arc_home / backup_name, arc_file),
    ("a dated backup beside the sidebar read", read_folder / backup_name, arc_file),
]
if windows:
    targets.append(("another Arc package's sidebar", other_package / "StorableSidebar.json", sidebar))


def spellings(path):
    """Other names for the same file."""
    text = shown(path)
    if not windows:
        parent = pathlib.Path(home_path(path)).parent
        yield "as it is", home_path(path)
        yield "through ..", str(parent / ".." / parent.name / path.name)
        yield "through ./", str(parent / "." / path.name)
        return
    folder, name = text.rsplit("\\", 1)
    last = folder.rsplit("\\", 1)[1]
    yield "as it is", text
    yield "another case", folder.upper() + "\\" + name.lower()
    yield "\\\\?\\ with .", "\\\\?\\" + folder + "\\.\\" + name
    yield "\\\\?\\ with ..", "\\\\?\\" + folder + "\\..\\" + last + "\\" + name
    yield "a trailing dot", text + "."
    yield "a trailing space", text + " "
    yield "/ after \\\\?\\", "\\\\?\\" + folder + "/" + name
    yield "a doubled \\", folder + "\\\\" + name
    yield "/ between names", text.replace("\\", "/")


def writing_commands(target_shown):
    """Each command that writes a file, aimed at the target, reading the folder read (or the export file)."""
    read = shown(read_folder)
    return [
        ("read-arc-folder -o", ["read-arc-folder", read, "-o", target_shown]),
        ("read-arc-folder bookmarks -o", ["read-arc-folder", read, "--format", "bookmarks", "-o", target_shown]),
        ("export -o", ["export", read, "-o", target_shown]),
        ("export bookmarks with unpinned -o",
         ["export", read, "--format", "bookmarks", "--with-unpinned", "-o", target_shown]),
        ("bookmarks -o", ["bookmarks", shown(exported), "-o", target_shown]),
    ]


def output_commands():
    """Each command that writes standard output."""
    read = shown(read_folder)
    return [
        ("read-arc-folder", ["read-arc-folder", read]),
        ("export -o elsewhere", ["export", read, "-o", shown(scratch / "elsewhere" / "x.json")]),
        ("preview", ["preview", read]),
        ("preview --json", ["preview", "--json", read]),
        ("bookmarks", ["bookmarks", shown(exported)]),
        ("version", ["version"]),
        ("resolve-address", ["resolve-address", "example.com"]),
        ("sidebar-file-extension", ["sidebar-file-extension"]),
        ("arc-folder-in-home", ["arc-folder-in-home"]),
        ("select-tabs-to-rest", ["select-tabs-to-rest", "--budget", "0"]),
    ]


def attack(name, args, target, why, redirect=None, stdin=b"1 10 1\n"):
    lay_out()
    before = state()
    status, _, err = run(args, redirect, stdin)
    way = redirect[0] if redirect is not None else "-o"
    if windows and status == 1 and not err and not way.startswith("2") and state() == before:
        # Wine, loaded, now and then fails to start a program at all (status 1, not a word): the tool always
        # says why it refuses, so an empty stderr where words are due is Wine's; the row is run once more and
        # judged on that run alone.
        print(f"     {name}: nothing ran (status 1, no words): once more", flush=True)
        status, _, err = run(args, redirect, stdin)
    after = state()
    if way in (">", "2>"):
        # The shell emptied the file before the program ran: it must stay empty, not a byte of ours in it.
        before[str(target)] = b""
    if way.startswith("2"):
        wanted = b""  # standard error is the file: nothing more is written to it, not even why
    elif way == ">":
        wanted = f"tavolin-core: cannot write standard output: {why}, which the shell emptied".encode()
    else:
        where = "standard output" if redirect is not None else args[args.index("-o") + 1]
        wanted = f"tavolin-core: cannot write {where}: {why}".encode()
    changed = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
    check(name, status == 1 and err.startswith(wanted) and not changed,
          f"status {status}, stderr {err[:400]!r}" + (f"\nchanged: {changed}" if changed else ""))


for target_name, target, why in targets:
    for spelling, spelt in spellings(target):
        for command, args in writing_commands(spelt):
            attack(f"{command} at {target_name}, {spelling}", args, target, why)
    # Redirections: the shell opens the file by the name as typed, so one spelling is enough for each.
    redirected = shown(target) if windows else home_path(target)
    for command, args in output_commands():
        for way in (">>", ">"):
            attack(f"{command} {way} {target_name}", args, target, why, (way, redirected))
    # Standard error is written too: the counts, the summary's companions, every message.
    for command, args in output_commands()[:5]:
        for way in ("2>>", "2>"):
            attack(f"{command} {way} {target_name}", args, target, why, (way, redirected))

# The export file read is protected from the commands that read it.
lay_out()
for spelling, spelt in (spellings(exported) if windows else [("as it is", str(exported)),
                                                             ("through ..", str(exported.parent / ".." / "read" / "export.json"))]):
    attack(f"bookmarks -o the export file read, {spelling}", ["bookmarks", shown(exported), "-o", spelt], exported,
           "that is the export file being read")
for way in (">>", ">"):
    attack(f"bookmarks {way} the export file read", ["bookmarks", shown(exported)], exported,
           "that is the export file being read", (way, shown(exported)))

# A link to Arc's sidebar, and a hard link elsewhere, are the sidebar (Wine shows links as plain files).
if not windows:
    lay_out()
    link = scratch / "elsewhere" / "link.json"
    hard = scratch / "elsewhere" / "hard.json"
    os.symlink(home_path(arc_home / "StorableSidebar.json"), link)
    os.link(arc_home / "StorableSidebar.json", hard)
    for name, path in (("a symbolic link", link), ("a hard link", hard)):
        before = state()
        status, _, err = run(["export", str(read_folder), "-o", str(path)])
        check(f"export -o {name} to Arc's own sidebar", status == 1 and b"that is Arc's sidebar file" in err
              and state() == before, f"status {status}, stderr {err!r}")

    # No write failure exits 0: standard output on a full device.
    lay_out()
    for command, args in output_commands():
        with open("/dev/full", "wb") as full:
            done = subprocess.run([tool] + args, input=b"1 10 1\n", stdout=full, stderr=subprocess.PIPE,
                                  timeout=120)
        check(f"{command} > /dev/full fails", done.returncode == 1 and done.stderr.endswith(
            b"tavolin-core: cannot write standard output: No space left on device\n"),
              f"status {done.returncode}, stderr {done.stderr[-300:]!r}")

shutil.rmtree(scratch)
for folder in package_folders:
    shutil.rmtree(package_of(folder), ignore_errors=True)
finish("every attack refused, nothing changed")
