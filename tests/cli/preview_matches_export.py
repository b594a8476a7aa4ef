#!/usr/bin/env python3
"""tavolin-core preview against the export of the same folder: the same counts, every exported tab listed once
and in order, and one entry left out for each one counted as skipped; with --with-unpinned, the same counts as
the bookmarks file made with them, and the counts by reason and by section adding up to the entries told.

usage: preview_matches_export.py TAVOLIN_CORE FOLDER...
"""

import json
import subprocess
import sys


def run(*arguments: str) -> subprocess.CompletedProcess:
    return subprocess.run(arguments, capture_output=True, check=True)


def counts(stderr: bytes) -> dict:
    """The counts line of read-arc-folder: "spaces 2, pinnedTabs 8, ..."."""
    return {name: int(value) for name, value in (part.split(" ") for part in stderr.decode().strip().split(", "))}


def exported_tabs(items: list) -> list:
    tabs = []
    for item in items:
        if item["type"] == "tab":
            tabs.append((item["title"], item["url"]))
        else:
            tabs.extend(exported_tabs(item["items"]))
    return tabs


def check(tool: str, folder: str) -> list:
    failures = []
    exported = run(tool, "read-arc-folder", folder)
    export_counts = counts(exported.stderr)
    export = json.loads(exported.stdout)
    preview = json.loads(run(tool, "preview", folder, "--json").stdout)

    shown = {name: value for name, value in preview["counts"].items() if name != "unpinned"}
    if shown != export_counts:
        failures.append(f"counts {shown}, the export's {export_counts}")
    expected = [tab for space in export["spaces"] for tab in exported_tabs(space["pinned"])]
    expected += [tab for group in export["favorites"] for tab in exported_tabs(group["items"])]
    listed = [(line["title"], line["url"]) for line in preview["tree"] if line["kind"] == "tab"]
    if listed != expected:
        failures.append(f"{len(listed)} tabs listed, {len(expected)} exported, or another order")
    if len(preview["leftOut"]) != export_counts["skipped"]:
        failures.append(f"{len(preview['leftOut'])} entries left out told, {export_counts['skipped']} skipped")

    with_unpinned = json.loads(run(tool, "preview", folder, "--json", "--format", "bookmarks", "--with-unpinned").stdout)
    bookmarks = counts(run(tool, "read-arc-folder", folder, "--format", "bookmarks", "--with-unpinned").stderr)
    told = dict(with_unpinned["counts"])
    for name, value in told.pop("unpinned").items():
        told["unpinned" + name[0].upper() + name[1:]] = value
    if told != bookmarks:
        failures.append(f"with unpinned tabs: counts {told}, the bookmarks file's {bookmarks}")
    if len(with_unpinned["leftOut"]) != bookmarks["skipped"] + bookmarks["unpinnedSkipped"]:
        failures.append("with unpinned tabs: the entries told are not the ones skipped")
    by_reason = with_unpinned["leftOutByReason"]
    if sum(by_reason.values()) != len(with_unpinned["leftOut"]):
        failures.append(f"with unpinned tabs: the counts by reason {by_reason} are not the entries told")
    sections = [place for place in with_unpinned["places"] if place["parent"] is None]
    if sum(place["leftOutWithin"] for place in sections) != len(with_unpinned["leftOut"]):
        failures.append("with unpinned tabs: the sections' counts are not the entries told")
    unpinned_listed = sum(1 for line in with_unpinned["tree"] if line["kind"] == "tab") - len(listed)
    if unpinned_listed != bookmarks["unpinnedTabs"]:
        failures.append(f"with unpinned tabs: {unpinned_listed} more tabs listed, {bookmarks['unpinnedTabs']} counted")
    return [f"{folder}: {failure}" for failure in failures]


def main() -> int:
    tool, folders = sys.argv[1], sys.argv[2:]
    failures = [failure for folder in folders for failure in check(tool, folder)]
    for failure in failures:
        print(failure)
    if not failures:
        print(f"{len(folders)} folders: each preview lists exactly its export and tells every entry left out")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
