#!/usr/bin/env python3
"""A real browser imports our bookmarks files: Firefox ESR, headless, on a fresh profile told to import a bookmarks
file at start-up. Every tab and folder of the export must arrive exactly once, in order, with its title and address
(the address as Firefox's URL parser keeps it).

The expected tree is worked out here from the export file, independently of the core's renderer.

Usage: firefox_import_test.py TAVOLIN_CORE FIXTURES_DIR HOSTILE_EXPORT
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
import urllib.parse

FIREFOX = shutil.which("firefox-esr") or shutil.which("firefox")
START_UP_SECONDS = 120  # a cold first start on a busy 2-core machine
TRIES = 2


def firefox_url(url):
    """The address as Firefox keeps it, for the addresses these tests use: special schemes get a path, and the
    characters that the URL standard's encode sets name are percent-encoded (non-ASCII as UTF-8)."""
    parts = urllib.parse.urlsplit(url)
    path = parts.path or "/"
    path = urllib.parse.quote(path, safe="/%!$&'()*+,;=:@~-._[]|^{}\\")
    query = urllib.parse.quote(parts.query, safe="/?%!$&()*+,;=:@~-._[]|^{}\\`")
    fragment = urllib.parse.quote(parts.fragment, safe="/?%!$&'()*+,;=:@~-._[]|^{}\\#")
    out = parts.scheme + "://" + parts.netloc.lower() + path
    if parts.query or url.endswith("?"):
        out += "?" + query
    if parts.fragment:
        out += "#" + fragment
    return out


def plain(text):
    """Control characters become spaces, as the bookmarks file writes them."""
    return "".join(" " if ord(c) < 0x20 or 0x7F <= ord(c) <= 0x9F else c for c in text)


class Names:
    """Sibling folders that share a name are numbered apart: the second " (2)", the third " (3)"."""

    def __init__(self):
        self.taken = set()
        self.next = {}

    def unique(self, name):
        if name not in self.taken:
            self.taken.add(name)
            return name
        n = self.next.get(name, 2)
        while f"{name} ({n})" in self.taken:
            n += 1
        self.next[name] = n + 1
        self.taken.add(f"{name} ({n})")
        return f"{name} ({n})"


def expected_items(items):
    names = Names()
    out = []
    for item in items:
        if item["type"] == "tab":
            title = plain(item["title"]) or plain(item["url"])
            out.append(("tab", title, firefox_url(item["url"])))
        else:
            title = plain(item.get("title", "")) or "Untitled folder"
            out.append(("folder", names.unique(title), expected_items(item["items"])))
    return out


def expected_tree(export):
    profiles = sorted({s["profile"] for s in export["spaces"]} | {g["profile"] for g in export["favorites"]})

    def content(profile):
        names = Names()
        out = []
        for group in export["favorites"]:
            if group["profile"] == profile:
                out.append(("folder", names.unique("Favourites"), expected_items(group["items"])))
        for position, space in enumerate(export["spaces"], start=1):
            if space["profile"] != profile:
                continue
            name, emoji = plain(space.get("name", "")), plain(space.get("emoji", ""))
            title = " ".join(t for t in (emoji, name) if t) or f"Space {position}"
            out.append(("folder", names.unique(title), expected_items(space["pinned"])))
        return out

    if len(profiles) == 1:
        return content(profiles[0])
    return [("folder", "Default profile" if p == 0 else f"Profile {p}", content(p)) for p in profiles]


def count(tree):
    return sum(1 + (count(node[2]) if node[0] == "folder" else 0) for node in tree)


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


def differences(expected, found, where="menu"):
    out = []
    for i in range(max(len(expected), len(found))):
        e = expected[i] if i < len(expected) else None
        f = found[i] if i < len(found) else None
        if e is None or f is None or e[0] != f[0] or e[1] != f[1] or (e[0] == "tab" and e[2] != f[2]):
            out.append(f"{where}[{i}]: expected {e and e[:2] + ((e[2],) if e[0] == 'tab' else ())!r}, "
                       f"found {f and f[:2] + ((f[2],) if f[0] == 'tab' else ())!r}")
        elif e[0] == "folder":
            out += differences(e[2], f[2], f"{where}/{e[1]}")
    return out


def run(core, args, out):
    subprocess.run([core, *args, "-o", out], check=True, stderr=subprocess.DEVNULL)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    core, fixtures, hostile = sys.argv[1:]
    if FIREFOX is None:
        print("SKIPPED: Firefox is not installed (Debian package firefox-esr)")
        return 77
    failed = False
    with tempfile.TemporaryDirectory(prefix="tavolin-firefox-") as work:
        cases = []
        for name in sorted(os.listdir(fixtures)):
            folder = os.path.join(fixtures, name)
            if not os.path.isfile(os.path.join(folder, "StorableSidebar.json")):
                continue
            export = os.path.join(work, name + ".json")
            bookmarks = os.path.join(work, name + ".html")
            run(core, ["read-arc-folder", folder], export)
            run(core, ["read-arc-folder", folder, "--format", "bookmarks"], bookmarks)
            cases.append((name, export, bookmarks))
        bookmarks = os.path.join(work, "hostile.html")
        run(core, ["bookmarks", hostile], bookmarks)
        cases.append(("hostile", hostile, bookmarks))

        for name, export, bookmarks in cases:
            with open(export, encoding="utf-8") as f:
                expected = expected_tree(json.load(f))
            for attempt in range(1, TRIES + 1):
                found = import_into_firefox(bookmarks, count(expected), work)
                problems = differences(expected, found)
                if not problems or attempt == TRIES:
                    break
                print(f"{name}: try {attempt} found {count(found)} of {count(expected)} entries; trying again")
            if problems:
                failed = True
                print(f"FAIL {name}: {len(problems)} differences")
                for problem in problems[:40]:
                    print("  " + problem)
            else:
                print(f"ok {name}: {count(expected)} tabs and folders arrived in Firefox as exported")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
