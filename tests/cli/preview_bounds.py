#!/usr/bin/env python3
"""tavolin-core preview on sidebars made to blow up what it keeps and what it prints: long titles repeated on
every entry left out, one item listed thousands of times, a deep chain of long folder names, and a file just
under the size limit holding nothing but ids no item has. Each run's peak resident memory and the bytes it
writes are measured and held to fixed bounds; seconds are printed, never held to anything.

usage: preview_bounds.py TAVOLIN_CORE
"""

import json
import os
import sys
import tempfile
import time

MIB = 1024 * 1024
PEAK_BOUND = 256 * MIB
OUTPUT_BOUND = 32 * MIB
SIZE_LIMIT = 64 * MIB  # size_limit in core/library/constants.h: a larger file is refused unread


def sidebar(space_title: str, pinned_ids: list, items: dict) -> dict:
    """One space whose pinned section lists pinned_ids; items maps an id to the rest of its item."""
    listed = [entry for item_id, item in items.items() for entry in (item_id, {"id": item_id, **item})]
    space = {"id": "s", "title": space_title, "containerIDs": ["pinned", "p"], "profile": {"default": {}}}
    pinned = {"id": "p", "childrenIds": pinned_ids, "data": {"itemContainer": {}}}
    return {"version": 1, "sidebar": {"containers": [
        {"global": {}}, {"spaces": ["s", space], "items": ["p", pinned, *listed], "topAppsContainerIDs": []}]}}


def folder(title: str, children: list) -> dict:
    return {"title": title, "childrenIds": children, "data": {"list": {}}}


def amplifier() -> dict:
    # Every entry left out is placed under the space: 10,000 copies of its title would be 1 GB.
    return sidebar("a" * 100_000, [f"missing{i}" for i in range(10_000)], {})


def repeated_folder() -> dict:
    return sidebar("Work", ["f"] * 10_000, {"f": folder("f" * 100_000, [])})


def repeated_tab() -> dict:
    # Not a web address, so even its first listing is left out, with its title.
    tab = {"title": "t" * 100_000, "childrenIds": [], "data": {"tab": {"savedURL": "arc://x"}}}
    return sidebar("Work", ["t"] * 10_000, {"t": tab})


def deep_chain() -> dict:
    # The place of each entry left out is the whole chain: 32 titles of 5,000 letters, 6,000 times. The leaves
    # lie one level past the deepest folder the tool opens, so each is left out, and its dangling id with it.
    items = {f"d{depth}": folder(chr(ord("A") + depth % 26) * 5_000, [f"d{depth + 1}"]) for depth in range(32)}
    items["d31"]["childrenIds"] = [f"leaf{i}" for i in range(3_000)]
    items.update({f"leaf{i}": folder(f"leaf {i}", [f"gone{i}"]) for i in range(3_000)})
    return sidebar("Work", ["d0"], items)


# (case, its sidebar, how many entries it leaves out): previews held to PEAK_BOUND and OUTPUT_BOUND.
AMPLIFIERS = [("amplifier", amplifier, 10_000), ("repeated folder", repeated_folder, 9_999),
              ("repeated tab", repeated_tab, 10_000), ("deep chain", deep_chain, 6_000)]
COMMANDS = (["read-arc-folder"], ["preview"], ["preview", "--json"])


def write_large(path: str, pinned: callable, items: callable, count: int, rest: dict) -> None:
    """A sidebar a little under the size limit, written in blocks: the pinned section lists pinned(i) and the
    items after it hold items(i) (each with a comma before it) for i below count, then `rest`. What the script holds when it starts the tool is
    counted in the tool's peak (see run)."""
    head, tail = json.dumps(sidebar("Work", ["@"], rest), separators=(",", ":")).split('"@"')
    end_of_pinned = tail.index('"itemContainer":{}}}') + len('"itemContainer":{}}}')
    block = 1 << 16
    with open(path, "w") as file:
        file.write(head)
        for start in range(0, count, block):
            file.write(("," if start else "") + ",".join(pinned(i) for i in range(start, min(count, start + block))))
        file.write(tail[:end_of_pinned])
        for start in range(0, count, block):
            file.write("".join(items(i) for i in range(start, min(count, start + block))))
        file.write(tail[end_of_pinned:])


def large_cases() -> list:
    """(case, writer, entries left out): the shapes a 64 MiB file can take that cost a preview most beside
    the export: entries with nothing of their own to tell, one item listed as often as fits, and items of
    their own, each told once."""
    budget = SIZE_LIMIT - 4096
    dangling = budget // len('"000000",')
    repeats = budget // len('"a",')
    kinds = budget // len('"000000",{"id":"000000","data":{"n":{}}},"000000",')
    tab = {"a": {"data": {"tab": {"savedURL": "https://a.example/"}}}}
    return [
        ("dangling 64 MiB", lambda path: write_large(path, lambda i: '"%06x"' % i, lambda i: "", dangling, {}),
         dangling),
        ("repeated 64 MiB", lambda path: write_large(path, lambda i: '"a"', lambda i: "", repeats, tab),
         repeats - 1),
        ("kinds 64 MiB",
         lambda path: write_large(path, lambda i: '"%06x"' % i,
                                  lambda i: ',"%06x",{"id":"%06x","data":{"n":{}}}' % (i, i), kinds, {}),
         kinds),
    ]


def run(tool: str, arguments: list) -> tuple:
    """Runs the tool with its output counted and dropped; (exit code, peak bytes, output bytes, seconds, stderr)."""
    # A spawned child's peak starts from the parent's own peak (the two share one address space until the
    # tool is executed): the script's peak is brought down to what it holds now, where Linux allows it.
    try:
        with open("/proc/self/clear_refs", "w") as clear_refs:
            clear_refs.write("5")
    except OSError:
        pass
    read_end, write_end = os.pipe()
    with tempfile.TemporaryFile() as stderr:
        started = time.monotonic()
        pid = os.posix_spawn(tool, [tool, *arguments], os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, write_end, 1),
                                           (os.POSIX_SPAWN_DUP2, stderr.fileno(), 2)])
        os.close(write_end)
        written, buffer = 0, bytearray(MIB)
        while chunk := os.readv(read_end, [buffer]):
            written += chunk
        os.close(read_end)
        _, status, usage = os.wait4(pid, 0)
        seconds = time.monotonic() - started
        stderr.seek(0)
        peak = usage.ru_maxrss * (1 if sys.platform == "darwin" else 1024)  # bytes on macOS, KiB on Linux
        return os.waitstatus_to_exitcode(status), peak, written, seconds, stderr.read().decode(errors="replace")


def skipped(stderr: str) -> int:
    """From the counts line of read-arc-folder: "spaces 1, pinnedTabs 0, folders 0, favorites 0, skipped 3"."""
    counts = dict(part.rsplit(" ", 1) for part in stderr.strip().splitlines()[-1].split(", "))
    return int(counts.get("skipped", -1))


def measure(tool: str, case: str, folder_path: str, left_out: int, failures: list) -> dict:
    """Runs each command on the folder and prints its row; the peak and output bytes of each that exited 0."""
    figures = {}
    for command in COMMANDS:
        shown = " ".join(command)
        code, peak, written, seconds, stderr = run(tool, [command[0], folder_path, *command[1:]])
        print(f"{case:<16} {shown:<16} {peak / MIB:>9.1f} {written / MIB:>11.1f} {seconds:>8.2f}", flush=True)
        if code != 0:
            failures.append(f"{case} / {shown}: exit {code}\n{stderr[:4000]}")
            continue
        # The export's count of entries left out tells that the sidebar is read as it was made to be.
        if command[0] == "read-arc-folder" and skipped(stderr) != left_out:
            failures.append(f"{case} / {shown}: {skipped(stderr)} entries skipped, {left_out} made to be")
        figures[shown] = peak, written
    return figures


def main() -> int:
    tool = sys.argv[1]
    failures = []
    print(f"{'case':<16} {'command':<16} {'peak MiB':>9} {'output MiB':>11} {'seconds':>8}")
    with tempfile.TemporaryDirectory() as scratch:
        for case, make, left_out in AMPLIFIERS:
            folder_path = os.path.join(scratch, case.replace(" ", "-"))
            os.mkdir(folder_path)
            with open(os.path.join(folder_path, "StorableSidebar.json"), "w") as file:
                json.dump(make(), file, separators=(",", ":"))
            figures = measure(tool, case, folder_path, left_out, failures)
            for shown, (peak, written) in figures.items():
                if shown.startswith("preview") and peak > PEAK_BOUND:
                    failures.append(f"{case} / {shown}: peak {peak / MIB:.1f} MiB, over {PEAK_BOUND // MIB} MiB")
                if shown.startswith("preview") and written > OUTPUT_BOUND:
                    failures.append(f"{case} / {shown}: output {written / MIB:.1f} MiB, over {OUTPUT_BOUND // MIB} MiB")

        # A file this large is bound to be big to hold: the previews may hold at most twice what the export does.
        for case, write, left_out in large_cases():
            folder_path = os.path.join(scratch, case.replace(" ", "-"))
            os.mkdir(folder_path)
            sidebar_path = os.path.join(folder_path, "StorableSidebar.json")
            write(sidebar_path)
            figures = measure(tool, case, folder_path, left_out, failures)
            os.remove(sidebar_path)
            if "read-arc-folder" not in figures:
                continue
            export_peak = figures["read-arc-folder"][0]
            for shown, (peak, _) in figures.items():
                if shown.startswith("preview") and peak > 2 * export_peak:
                    failures.append(f"{case} / {shown}: peak {peak / MIB:.1f} MiB, over twice the export's "
                                    f"{export_peak / MIB:.1f} MiB")
    for failure in failures:
        print(f"FAIL {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
