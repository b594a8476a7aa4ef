#!/usr/bin/env python3
"""A real browser imports our bookmarks files: Debian's Chromium, headless, on a fresh profile whose initial
preferences name the file to import on its first run. Every tab and folder of the export must arrive exactly
once, in order, with its title and address (the address as Chromium's URL parser keeps it), except the folders
that hold no tab: Chromium's importer drops those, at any depth.

Debian's Chromium reads initial preferences only from /etc/chromium, so each run lays a folder of its own over
/etc/chromium in a private mount namespace: nothing outside the test sees it. That needs root, or user
namespaces to map the user to root in.

The expected tree is worked out from the export file, independently of the core's renderer (bookmarks_tree).

Usage: chromium_import_test.py TAVOLIN_CORE FIXTURES_DIR SAMPLE_ARC_FOLDER HOSTILE_EXPORT
Exit 0 pass, 1 fail, 77 skipped (no Chromium, or no mount namespace can be made)."""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile

from bookmarks_tree import cases, check_import, differences, expected_tree, without_empty_folders

CHROMIUM = shutil.which("chromium")
PREFERENCES_FOLDER = "/etc/chromium"
RUN_SECONDS = 120  # one import takes seconds; a cold first start on a busy 2-core machine takes longer
TRIES = 2

# A headless first run that imports the file and ends by itself once it has printed the blank page. Without
# --force-first-run a headless start skips the import; --no-sandbox because Chromium's sandbox refuses to run as
# root (and in the namespace the user is root). The rest keep it off the network: the machine may have none.
FLAGS = [
    "--headless=new", "--no-sandbox", "--disable-gpu", "--force-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-default-apps", "--disable-domain-reliability",
    "--disable-breakpad", "--no-pings", "--no-default-browser-check",
]


def namespace_command():
    """The command that runs the rest of its arguments in a private mount namespace, as root inside it."""
    command = ["unshare", "--mount", "--propagation", "private"]
    if os.geteuid() != 0:
        command.append("--map-root-user")
    return command


def why_not_runnable():
    if CHROMIUM is None:
        return "Chromium is not installed (Debian package chromium)"
    if not os.path.isdir(PREFERENCES_FOLDER):
        return f"{PREFERENCES_FOLDER} does not exist: this is not Debian's Chromium"
    if shutil.which("unshare") is None:
        return "unshare is not installed (Debian package util-linux)"
    with tempfile.TemporaryDirectory() as empty:
        probe = subprocess.run(
            [*namespace_command(), "mount", "--bind", empty, PREFERENCES_FOLDER],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if probe.returncode != 0:
        who = "as root" if os.geteuid() == 0 else "not root, and no user namespace to be root in"
        return f"no mount namespace can be made here ({who}): {probe.stderr.strip()}"
    return None


def read_roots(profile):
    """The trees under Chromium's three roots, from the profile's bookmarks file; None when there is none."""
    try:
        with open(os.path.join(profile, "Default", "Bookmarks"), encoding="utf-8") as f:
            roots = json.load(f)["roots"]
    except FileNotFoundError:
        return None

    def tree(node):
        out = []
        for child in node.get("children", []):
            if child["type"] == "url":
                out.append(("tab", child["name"], child["url"]))
            else:
                out.append(("folder", child["name"], tree(child)))
        return out

    return {name: tree(root) for name, root in roots.items()}


def import_into_chromium(bookmarks, work):
    """Chromium's stored roots after a first run told to import the file, and what it printed on the way."""
    profile = tempfile.mkdtemp(dir=work, prefix="profile-")
    preferences = tempfile.mkdtemp(dir=work, prefix="preferences-")
    with open(os.path.join(preferences, "initial_preferences"), "w", encoding="utf-8") as f:
        json.dump({"distribution": {"import_bookmarks_from_file": bookmarks, "import_bookmarks": False}}, f)
    home = tempfile.mkdtemp(dir=work, prefix="home-")
    # The folder is mounted inside the namespace, then the shell becomes Chromium ($0 is the folder).
    command = [*namespace_command(), "sh", "-c", 'mount --bind "$0" ' + PREFERENCES_FOLDER + ' && exec "$@"',
               preferences, CHROMIUM, *FLAGS, f"--user-data-dir={profile}", "--dump-dom", "about:blank"]
    browser = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                               env=dict(os.environ, HOME=home), start_new_session=True)
    try:
        _, log = browser.communicate(timeout=RUN_SECONDS)
    except subprocess.TimeoutExpired:
        os.killpg(browser.pid, signal.SIGKILL)
        _, log = browser.communicate()
        log += f"\n(ended after {RUN_SECONDS} s)"
    return read_roots(profile), log


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    core, fixtures, sample, hostile = sys.argv[1:]
    reason = why_not_runnable()
    if reason:
        print(f"SKIPPED: {reason}")
        return 77
    failed = False
    with tempfile.TemporaryDirectory(prefix="tavolin-chromium-") as work:
        for name, export, bookmarks, previewed in cases(core, fixtures, sample, hostile, work):
            with open(export, encoding="utf-8") as f:
                expected = without_empty_folders(previewed if previewed is not None else expected_tree(json.load(f)))
            def import_tree():
                roots, log = import_into_chromium(bookmarks, work)
                if roots is None:
                    return ["Chromium stored no bookmarks; it printed:", *log.strip().splitlines()[-20:]]
                # A fresh profile's bookmarks bar is empty, so the import goes straight onto it.
                problems = differences(expected, roots.pop("bookmark_bar"), "bar")
                return problems + [f"{root}: {tree!r} (expected nothing)" for root, tree in roots.items() if tree]

            if not check_import(name, expected, import_tree, "Chromium", TRIES):
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
