"""The interface table (interface.table) read into plain values, every mistake named with its line.

Nothing here writes a file: a table that does not read or does not hold together raises TableError before any
generator runs, so a wrong table never leaves half-written sources behind.
"""

from __future__ import annotations

import hashlib
import re
from dataclasses import dataclass, field

SCALARS = ("u32", "u64", "text", "bytes")
NAME = r"[A-Za-z][A-Za-z0-9]*"
SNAKE = r"[a-z][a-z0-9_]*"


class TableError(Exception):
    """A table that cannot be used, with where and why: `interface.table:12: operation x: unknown kind 'u46'`."""


@dataclass(frozen=True)
class Field:
    name: str
    kind: str
    line: int
    comment: str = ""


@dataclass
class Record:
    name: str
    line: int
    fields: list[Field] = field(default_factory=list)
    doc: list[str] = field(default_factory=list)


@dataclass
class Case:
    name: str
    line: int
    fields: list[Field] = field(default_factory=list)
    comment: str = ""


@dataclass
class Enumeration:
    name: str
    line: int
    cases: list[Case] = field(default_factory=list)
    doc: list[str] = field(default_factory=list)


@dataclass
class Operation:
    name: str
    line: int
    arguments: list[Field]
    result: str
    error: str | None
    body: str = ""
    header: str = ""
    doc: list[str] = field(default_factory=list)


@dataclass
class Table:
    path: str
    contract: int = 0
    contract_line: int = 0
    records: dict[str, Record] = field(default_factory=dict)
    enumerations: dict[str, Enumeration] = field(default_factory=dict)
    operations: list[Operation] = field(default_factory=list)

    def values(self) -> list[Record | Enumeration]:
        """Records and enumerations in table order."""
        return sorted([*self.records.values(), *self.enumerations.values()], key=lambda value: value.line)

    def operation(self, name: str) -> Operation:
        return next(operation for operation in self.operations if operation.name == name)


def element(kind: str) -> str | None:
    """The element kind of a list kind, or None."""
    return kind[1:-1] if kind.startswith("[") and kind.endswith("]") else None


def _split_comment(text: str) -> tuple[str, str]:
    at = text.find("#")
    if at < 0:
        return text.strip(), ""
    return text[:at].strip(), text[at + 1 :].strip()


def _fields(text: str, where: str, line: int) -> list[Field]:
    """`name: kind, name: kind` (possibly empty)."""
    fields = []
    if not text.strip():
        return fields
    for part in _split_top_level(text):
        match = re.fullmatch(rf"\s*({NAME})\s*:\s*(\S+)\s*", part)
        if not match:
            raise TableError(f"{line}: {where}: expected `name: kind`, not '{part.strip()}'")
        fields.append(Field(match.group(1), match.group(2), line))
    return fields


def _split_top_level(text: str) -> list[str]:
    """Splits at commas outside brackets, so `[TabMemory]` stays whole."""
    parts, depth, start = [], 0, 0
    for at, char in enumerate(text):
        depth += {"[": 1, "]": -1}.get(char, 0)
        if char == "," and depth == 0:
            parts.append(text[start:at])
            start = at + 1
    parts.append(text[start:])
    return parts


def parse(text: str, path: str = "interface.table") -> Table:
    """Reads a table; raises TableError naming the line for anything that does not read or hold together."""
    reader = _Reader(Table(path))
    try:
        for number, raw in enumerate(text.splitlines(), start=1):
            reader.read(raw, number)
        _check(reader.table)
    except TableError as error:
        raise TableError(f"{path}:{error}") from None
    return reader.table


class _Reader:
    """The table line by line; an indented line belongs to the definition above it."""

    def __init__(self, table: Table):
        self.table = table
        self.current: Record | Enumeration | Operation | None = None

    def read(self, raw: str, number: int) -> None:
        if not raw.strip() or raw.lstrip().startswith("#"):
            return
        if raw[0] in " \t":
            if self.current is None:
                raise TableError(f"{number}: an indented line outside any record, enumeration or operation")
            stripped = raw.strip()
            if stripped.startswith("doc ") or stripped == "doc":
                self.current.doc.append(stripped[4:])
            else:
                _read_member(self.current, stripped, number)
            return

        content, _ = _split_comment(raw)
        word, _, rest = content.partition(" ")
        rest = rest.strip()
        table = self.table
        if word == "contract":
            if not re.fullmatch(r"[0-9]+", rest):
                raise TableError(f"{number}: contract: expected a number, not '{rest}'")
            table.contract, table.contract_line = int(rest), number
            self.current = None
        elif word == "record":
            _expect_new_name(table, rest, number, "record")
            self.current = table.records[rest] = Record(rest, number)
        elif word == "enumeration":
            _expect_new_name(table, rest, number, "enumeration")
            self.current = table.enumerations[rest] = Enumeration(rest, number)
        elif word == "operation":
            self.current = _read_operation(table, rest, number)
        else:
            raise TableError(f"{number}: expected contract, record, enumeration or operation, not '{word}'")


def _expect_new_name(table: Table, name: str, number: int, form: str) -> None:
    if not re.fullmatch(NAME, name):
        raise TableError(f"{number}: {form} '{name}': a name is letters and digits, starting with a letter")
    if name in table.records or name in table.enumerations or name in SCALARS:
        raise TableError(f"{number}: {form} {name}: the name is taken")


def _read_operation(table: Table, text: str, number: int) -> Operation:
    match = re.fullmatch(rf"({SNAKE})\((.*)\)\s*->\s*(\S+)(?:\s+throws\s+({NAME}))?", text)
    if not match:
        name = text.split("(")[0].strip() or "?"
        raise TableError(f"{number}: operation {name}: expected `name(argument: kind, ...) -> kind [throws Name]`")
    name = match.group(1)
    if any(operation.name == name for operation in table.operations):
        raise TableError(f"{number}: operation {name}: defined twice")
    operation = Operation(name, number, _fields(match.group(2), f"operation {name}", number), match.group(3),
                          match.group(4))
    table.operations.append(operation)
    return operation


def _read_member(current, text: str, number: int) -> None:
    content, comment = _split_comment(text)
    if isinstance(current, Operation):
        word, _, rest = content.partition(" ")
        if word == "body" and rest.strip():
            current.body = rest.strip()
        elif word == "in" and rest.strip():
            current.header = rest.strip()
        else:
            raise TableError(f"{number}: operation {current.name}: expected body, in or doc, not '{content}'")
    elif isinstance(current, Record):
        [member] = _fields(content, f"record {current.name}", number) or [None]
        if member is None:
            raise TableError(f"{number}: record {current.name}: expected `name: kind`")
        current.fields.append(Field(member.name, member.kind, number, comment))
    else:
        match = re.fullmatch(rf"({NAME})(?:\((.*)\))?", content)
        if not match:
            raise TableError(f"{number}: enumeration {current.name}: expected `case` or `case(field: kind, ...)`")
        fields = _fields(match.group(2) or "", f"enumeration {current.name} case {match.group(1)}", number)
        current.cases.append(Case(match.group(1), number, fields, comment))


def _check(table: Table) -> None:
    """What must hold across lines: kinds that exist, names used once, bodies named, values not empty."""
    if table.contract_line == 0:
        raise TableError("1: no `contract <n>` line")
    for record in table.records.values():
        if not record.fields:
            raise TableError(f"{record.line}: record {record.name}: no fields")
        _check_names(record.fields, f"record {record.name}")
        for member in record.fields:
            _check_kind(table, member.kind, f"record {record.name} field {member.name}", member.line)
    for enumeration in table.enumerations.values():
        if not enumeration.cases:
            raise TableError(f"{enumeration.line}: enumeration {enumeration.name}: no cases")
        _check_names(enumeration.cases, f"enumeration {enumeration.name}")
        for case in enumeration.cases:
            _check_names(case.fields, f"enumeration {enumeration.name} case {case.name}")
            for member in case.fields:
                _check_kind(table, member.kind, f"enumeration {enumeration.name} case {case.name}", member.line)
    for operation in table.operations:
        where = f"operation {operation.name}"
        _check_names(operation.arguments, where)
        for argument in operation.arguments:
            _check_kind(table, argument.kind, where, operation.line)
        _check_kind(table, operation.result, where, operation.line)
        if operation.error is not None and operation.error not in table.enumerations:
            raise TableError(f"{operation.line}: {where}: throws {operation.error}, which is no enumeration")
        if not operation.body or not operation.header:
            raise TableError(f"{operation.line}: {where}: no `body` and `in` lines")


def _check_names(members, where: str) -> None:
    seen = set()
    for member in members:
        if member.name in seen:
            raise TableError(f"{member.line}: {where}: {member.name} twice")
        seen.add(member.name)


def _check_kind(table: Table, kind: str, where: str, line: int) -> None:
    inner = element(kind)
    if inner is not None:
        _check_kind(table, inner, where, line)
    elif kind not in SCALARS and kind not in table.records and kind not in table.enumerations:
        raise TableError(f"{line}: {where}: unknown kind '{kind}'")


# The checksums: the first 16 bits of the SHA-256 of an operation's signature, spelt out down to the fields of
# its records and the cases of its enumerations, so that a change of anything an operation carries changes it.


def canonical(table: Table, kind: str) -> str:
    inner = element(kind)
    if inner is not None:
        return f"[{canonical(table, inner)}]"
    if kind in table.records:
        fields = ", ".join(f"{f.name}: {canonical(table, f.kind)}" for f in table.records[kind].fields)
        return f"{kind} {{ {fields} }}"
    if kind in table.enumerations:
        cases = []
        for case in table.enumerations[kind].cases:
            payload = ", ".join(f"{f.name}: {canonical(table, f.kind)}" for f in case.fields)
            cases.append(f"{case.name}({payload})" if payload else case.name)
        return f"{kind} {{ {', '.join(cases)} }}"
    return kind


def signature(table: Table, operation: Operation) -> str:
    arguments = ", ".join(f"{a.name}: {canonical(table, a.kind)}" for a in operation.arguments)
    text = f"{operation.name}({arguments}) -> {canonical(table, operation.result)}"
    if operation.error:
        text += f" throws {canonical(table, operation.error)}"
    return text


def checksum(table: Table, operation: Operation) -> int:
    return int(hashlib.sha256(signature(table, operation).encode()).hexdigest()[:4], 16)
