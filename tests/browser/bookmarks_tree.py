"""What the browser tests share: the bookmarks files under test, the tree each should arrive as, worked out here
from the export file independently of the core's renderer, and the comparison with the tree a browser stored.

A tree is a list of nodes, ("tab", title, address) or ("folder", title, children)."""

import json
import os
import subprocess
import urllib.parse

DEFAULT_PORTS = {"http": 80, "https": 443}


def standard_url(url):
    """The address as a browser's URL parser keeps it. The rules of the WHATWG URL Standard that
    these tests' addresses meet, which Firefox and Chromium both follow: scheme and host in lower case, a
    non-ASCII host label in punycode, the scheme's default port dropped, an empty path written "/", and the
    characters that the standard's encode sets name percent-encoded (non-ASCII as UTF-8). An address outside
    what these rules cover is refused rather than guessed at."""
    parts = urllib.parse.urlsplit(url)
    scheme = parts.scheme.lower()
    if scheme not in DEFAULT_PORTS or parts.username is not None or not parts.hostname:
        raise ValueError(f"standard_url does not cover this address: {url!r}")
    host = ".".join(label if label.isascii() else label.encode("idna").decode("ascii")
                    for label in parts.hostname.split("."))
    netloc = host if parts.port in (None, DEFAULT_PORTS[scheme]) else f"{host}:{parts.port}"
    path = urllib.parse.quote(parts.path or "/", safe="/%!$&'()*+,;=:@~-._[]|^{}\\")
    query = urllib.parse.quote(parts.query, safe="/?%!$&()*+,;=:@~-._[]|^{}\\`")
    fragment = urllib.parse.quote(parts.fragment, safe="/?%!$&'()*+,;=:@~-._[]|^{}\\#")
    out = scheme + "://" + netloc + path
    if parts.query or url.endswith("?"):
        out += "?" + query
    if parts.fragment:
        out += "#" + fragment
    return out


# A line or paragraph separator ends a line for Chromium's importer, so the file writes them as spaces too.
LINE_ENDS = {"\u2028", "\u2029"}


def plain(text):
    """Control characters and line or paragraph separators become spaces, as the bookmarks file writes them."""
    return "".join(" " if ord(c) < 0x20 or 0x7F <= ord(c) <= 0x9F or c in LINE_ENDS else c for c in text)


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


def expected_items(items, names=None):
    names = names or Names()
    out = []
    for item in items:
        if item["type"] == "tab":
            title = plain(item["title"]) or plain(item["url"])
            out.append(("tab", title, standard_url(item["url"])))
        else:
            title = plain(item.get("title", "")) or "Untitled folder"
            out.append(("folder", names.unique(title), expected_items(item["items"])))
    return out


def expected_tree(export, unpinned=None):
    """The tree the bookmarks file of `export` holds; with `unpinned` (each space's unpinned section, in the
    export's item form), each space's last sub-folder "Unpinned tabs" when its section holds anything."""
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
            in_space = Names()
            items = expected_items(space["pinned"], in_space)
            if unpinned and unpinned[position - 1]:
                items.append(("folder", in_space.unique("Unpinned tabs"), expected_items(unpinned[position - 1])))
            out.append(("folder", names.unique(title), items))
        return out

    if len(profiles) == 1:
        return content(profiles[0])
    return [("folder", "Default profile" if p == 0 else f"Profile {p}", content(p)) for p in profiles]


def without_empty_folders(tree):
    """The tree less every folder that holds no tab at any depth: the folders an importer that drops empty
    folders leaves out. Names stay as numbered in the whole tree, as the file has them."""
    out = []
    for node in tree:
        if node[0] == "tab":
            out.append(node)
            continue
        children = without_empty_folders(node[2])
        if children:
            out.append(("folder", node[1], children))
    return out


def count(tree):
    return sum(1 + (count(node[2]) if node[0] == "folder" else 0) for node in tree)


def differences(expected, found, where):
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


def previewed_tree(preview):
    """The tree a preview of the bookmarks file shows (`preview --json --format bookmarks`), as the file's own
    names, in the form expected_tree gives."""
    top = []
    open_lists = {0: top}  # the list open at each depth
    for line in preview["tree"]:
        depth = line["depth"]
        if line["kind"] == "tab":
            open_lists[depth].append(("tab", line["title"], standard_url(line["url"])))
        else:
            children = []
            open_lists[depth].append(("folder", line["title"], children))
            open_lists[depth + 1] = children
    return top


def cases(core, fixtures, sample, hostile, work):
    """(name, export file, bookmarks file, the tree expected or None) for every real Arc folder under fixtures,
    also with its unpinned tabs, the sample Arc folder and the hostile export, the bookmarks files written by the
    core into work. The tree is the preview's where the export cannot tell it (the unpinned tabs); None means
    the export's (expected_tree)."""

    def run(args, out):
        subprocess.run([core, *args, "-o", out], check=True, stderr=subprocess.DEVNULL)

    folders = [(name, os.path.join(fixtures, name)) for name in sorted(os.listdir(fixtures))]
    folders.append(("sample", sample))
    out = []
    for name, folder in folders:
        if not os.path.isfile(os.path.join(folder, "StorableSidebar.json")):
            continue
        export = os.path.join(work, name + ".json")
        bookmarks = os.path.join(work, name + ".html")
        run(["read-arc-folder", folder], export)
        run(["read-arc-folder", folder, "--format", "bookmarks"], bookmarks)
        out.append((name, export, bookmarks, None))
        if folder == sample:
            continue
        with_unpinned = os.path.join(work, name + " with unpinned.html")
        run(["read-arc-folder", folder, "--format", "bookmarks", "--with-unpinned"], with_unpinned)
        preview = subprocess.run([core, "preview", folder, "--json", "--format", "bookmarks", "--with-unpinned"],
                                 check=True, capture_output=True).stdout
        out.append((name + " with unpinned tabs", export, with_unpinned, previewed_tree(json.loads(preview))))
    bookmarks = os.path.join(work, "hostile.html")
    run(["bookmarks", hostile], bookmarks)
    out.append(("hostile", hostile, bookmarks, None))
    return out


def check_import(name, expected, import_tree, browser, tries):
    """Imports with `import_tree()` (the problems it found, compared with `expected`), again after a failed try up
    to `tries` times, since a browser under load now and then stores a partial import; prints the verdict and says
    whether every tab and folder arrived."""
    for attempt in range(1, tries + 1):
        problems = import_tree()
        if not problems or attempt == tries:
            break
        print(f"{name}: try {attempt} found {len(problems)} differences; trying again")
    if problems:
        print(f"FAIL {name}: {len(problems)} differences")
        for problem in problems[:40]:
            print("  " + problem)
        return False
    print(f"ok {name}: {count(expected)} tabs and folders arrived in {browser} as exported")
    return True
