#!/usr/bin/env python3
"""Writes every file that follows from core/boundary/interface.table.

  python3 core/boundary/generate.py            rewrite the generated files whose text changed
  python3 core/boundary/generate.py --check    say which generated files differ from the table (status 1)
  python3 core/boundary/generate.py --interface-values OUT [--contract N] [--replace DEFINITION_LINE]
                                               only the interface values, of the table with its contract or
                                               one definition's first line replaced (for the tests that need a
                                               library deliberately out of step with its client)

The table is read and checked whole before anything is written: a wrong table stops with its line and what is
wrong, and leaves every file as it was.
"""

from __future__ import annotations

import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from boundary_c import c_header, interface_values  # noqa: E402
from boundary_cpp import client_errors, client_operations, codec_header, library_calls, records_header  # noqa: E402
from boundary_table import TableError, parse  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLE = "core/boundary/interface.table"
TEMPLATE = "core/boundary/tavolin_core.h.in"
# C++ is written as the generator lays it out; clang-format is no dependency of the build.
CPP_PREAMBLE = "// clang-format off\n"


def generated_files(table_text: str, template: str) -> dict[str, str]:
    """Every generated file's path (from the repository's root) and text."""
    table = parse(table_text, TABLE)
    cpp = {
        "core/boundary/records.h": records_header(table),
        "core/boundary/codec.h": codec_header(table),
        **library_calls(table),
        **client_operations(table),
        **client_errors(table),
    }
    files = {path: _after_first_line(text, CPP_PREAMBLE) for path, text in cpp.items()}
    files["core/boundary/include/tavolin_core.h"] = c_header(table, template)
    files["core/boundary/include/tavolin_core_interface.h"] = interface_values(table)
    return files


def _after_first_line(text: str, insert: str) -> str:
    first, _, rest = text.partition("\n")
    return f"{first}\n{insert}{rest}"


def replaced_definition(table_text: str, line: str) -> str:
    """The table with the definition that `line` starts (`operation name(...`, `record Name`) given that line."""
    key = line.split("(")[0].split()[:2]
    lines = table_text.splitlines()
    for index, existing in enumerate(lines):
        if existing.split("(")[0].split()[:2] == key:
            lines[index] = line
            return "\n".join(lines) + "\n"
    raise TableError(f"{TABLE}: no definition starts like '{line}'")


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--interface-values", metavar="OUT")
    parser.add_argument("--contract", type=int)
    parser.add_argument("--replace", metavar="DEFINITION_LINE")
    parser.add_argument("--root", type=pathlib.Path, default=ROOT, help="the repository (for the tests)")
    options = parser.parse_args(argv)
    root = options.root

    table_text = (root / TABLE).read_text(encoding="utf-8")
    try:
        if options.interface_values:
            if options.replace:
                table_text = replaced_definition(table_text, options.replace)
            table = parse(table_text, TABLE)
            if options.contract is not None:
                table.contract = options.contract
            _write_if_changed(pathlib.Path(options.interface_values), interface_values(table))
            return 0
        files = generated_files(table_text, (root / TEMPLATE).read_text(encoding="utf-8"))
    except TableError as error:
        print(f"error: {error}", file=sys.stderr)
        return 1

    stale = [path for path, text in files.items() if _read(root / path) != text]
    if options.check:
        for path in stale:
            print(f"{path} is out of date with {TABLE}: run python3 core/boundary/generate.py", file=sys.stderr)
        return 1 if stale else 0
    for path in stale:
        _write_if_changed(root / path, files[path])
        print(f"wrote {path}")
    return 0


def _read(path: pathlib.Path) -> str | None:
    return path.read_text(encoding="utf-8") if path.exists() else None


def _write_if_changed(path: pathlib.Path, text: str) -> None:
    if _read(path) != text:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8", newline="\n")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
