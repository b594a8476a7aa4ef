#!/usr/bin/env python3
"""A real browser imports our bookmarks files: Firefox ESR, headless, on a fresh profile told to import a bookmarks
file at start-up. Every tab and folder of the export must arrive exactly once, in order, with its title and address
(the address as Firefox's URL parser keeps it).

The expected tree is worked out from the export file, independently of the core's renderer (bookmarks_tree).

Usage: firefox_import_test.py TAVOLIN_CORE FIXTURES_DIR SAMPLE_ARC_FOLDER HOSTILE_EXPORT
Exit 0 pass, 1 fail, 77 skipped (no Firefox)."""

import json
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

from bookmarks_tree import cases, check_import, count, differences, expected_tree

FIREFOX = shutil.which("firefox-esr") or shutil.which("firefox")
START_UP_SECONDS = 120  # a cold first start on a busy 2-core machine
TRIES = 2


def read_menu(places):
    """The tree under Firefox's bookmarks menu, where an imported bookmarks file lands."""
    db = sqlite3.connect(f"file:{places}?mode=ro", uri=True)
    try:
        rows = db.execute(
            "SELECT b.id, b.parent, b.type, b.title, p.url FROM moz_bookmarks b LEFT JOIN moz_places p "
            "ON b.fk = p.id ORDER BY b.parent, b.position").fetchall()
        menu = db.execute("SELECT id FROM moz_bookmarks WHERE guid = 'menu________'").fetchone()[0]
    finally:
        db.close()
    children = {}
    for row in rows:
        children.setdefault(row[1], []).append(row)

    def tree(parent):
        out = []
        for node_id, _, kind, title, url in children.get(parent, []):
            if kind == 1:
                out.append(("tab", title or "", url))
            elif kind == 2:
                out.append(("folder", title or "", tree(node_id)))
        return out

    return tree(menu)


def snapshot_count(profile):
    """How many bookmarks a running Firefox has written so far, read from a copy (Firefox locks its database)."""
    with tempfile.TemporaryDirectory() as copy:
        for suffix in ("", "-wal"):
            source = os.path.join(profile, "places.sqlite" + suffix)
            if os.path.exists(source):
                shutil.copy(source, os.path.join(copy, "places.sqlite" + suffix))
        try:
            return count(read_menu(os.path.join(copy, "places.sqlite")))
        except (sqlite3.Error, TypeError):
            return -1


def import_into_firefox(bookmarks, expected_count, work):
    profile = tempfile.mkdtemp(dir=work, prefix="profile-")
    prefs = {
        "browser.places.importBookmarksHTML": True,
        "browser.bookmarks.file": bookmarks,
        "browser.shell.checkDefaultBrowser": False,
        "browser.startup.homepage_override.mstone": "ignore",
        "datareporting.policy.dataSubmissionEnabled": False,
        "toolkit.telemetry.reportingpolicy.firstRun": False,
        "app.update.disabledForTesting": True,
        "browser.aboutwelcome.enabled": False,
        "network.connectivity-service.enabled": False,
        "network.captive-portal-service.enabled": False,
        "extensions.update.enabled": False,
        "browser.safebrowsing.update.enabled": False,
    }
    with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as f:
        for key, value in prefs.items():
            f.write(f"user_pref({json.dumps(key)}, {json.dumps(value)});\n")
    env = dict(os.environ, MOZ_HEADLESS="1", HOME=work, MOZ_CRASHREPORTER_DISABLE="1")
    browser = subprocess.Popen([FIREFOX, "--headless", "--no-remote", "--profile", profile, "about:blank"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env,
                               start_new_session=True)
    deadline = time.monotonic() + START_UP_SECONDS
    try:
        while time.monotonic() < deadline and browser.poll() is None:
            time.sleep(1)
            if snapshot_count(profile) >= expected_count:
                time.sleep(1)  # let the import's transaction settle before ending the browser
                break
    finally:
        if browser.poll() is None:
            os.killpg(browser.pid, signal.SIGTERM)
            try:
                browser.wait(timeout=30)
            except subprocess.TimeoutExpired:
                os.killpg(browser.pid, signal.SIGKILL)
                browser.wait()
    return read_menu(os.path.join(profile, "places.sqlite"))


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    core, fixtures, sample, hostile = sys.argv[1:]
    if FIREFOX is None:
        print("SKIPPED: Firefox is not installed (Debian package firefox-esr)")
        return 77
    failed = False
    with tempfile.TemporaryDirectory(prefix="tavolin-firefox-") as work:
        for name, export, bookmarks, previewed in cases(core, fixtures, sample, hostile, work):
            with open(export, encoding="utf-8") as f:
                expected = previewed if previewed is not None else expected_tree(json.load(f))
            def import_tree():
                return differences(expected, import_into_firefox(bookmarks, count(expected), work), "menu")

            if not check_import(name, expected, import_tree, "Firefox", TRIES):
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
