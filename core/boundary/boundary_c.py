"""The C side of the table: the header every caller compiles (from tavolin_core.h.in) and the interface values
a caller compares with the library's before its first call."""

from __future__ import annotations

from boundary_cpp import ORIGIN, c_parameters, snake
from boundary_table import Record, Table, checksum, element, signature

WIDTH = 116


def c_kind(kind: str) -> str:
    inner = element(kind)
    return f"list of {c_kind(inner)}" if inner is not None else kind


def _value_line(name: str, form: str, parts: list[str]) -> str:
    """One value of the value table, its parts wrapped under the opening brace."""
    head = f" *   {name:<19}{form:<13}{{ "
    indent = " *" + " " * (len(head) - 2)
    lines, line = [], head
    for index, part in enumerate(parts):
        part += " }" if index == len(parts) - 1 else ","
        if line == head:
            line += part
        elif len(line) + 1 + len(part) > WIDTH:
            lines.append(line)
            line = indent + part
        else:
            line += " " + part
    return "\n".join([*lines, line]) + "\n"


def value_table(table: Table) -> str:
    text = ""
    for value in table.values():
        if isinstance(value, Record):
            parts = [f"{f.name} {c_kind(f.kind)}" for f in value.fields]
            text += _value_line(value.name, "record", parts)
        else:
            parts = []
            for number, case in enumerate(value.cases, start=1):
                payload = ", ".join(f"{f.name} {c_kind(f.kind)}" for f in case.fields)
                parts.append(f"{number} {case.name}({payload})" if payload else f"{number} {case.name}")
            text += _value_line(value.name, "enumeration", parts)
    return text


def _fixed_size(kind: str) -> int | None:
    return {"u32": 4, "u64": 8}.get(kind)


def layout(table: Table) -> str:
    """Case numbers, and the offset of every record field that has a fixed one."""
    lines = []
    for value in table.values():
        prefix = f"TAVOLIN_CORE_{snake(value.name).upper()}"
        if isinstance(value, Record):
            offset = 0
            for member in value.fields:
                lines.append(f"#define {prefix}_{snake(member.name).upper()}_OFFSET {offset}u")
                size = _fixed_size(member.kind)
                if size is None:
                    break
                offset += size
            else:
                lines.append(f"#define {prefix}_SIZE {offset}u")
        else:
            lines.extend(f"#define {prefix}_{snake(case.name).upper()} {number}u"
                         for number, case in enumerate(value.cases, start=1))
    return "\n".join(lines) + "\n"


def _declaration(operation) -> str:
    head = f"TAVOLIN_CORE_API TavolinCoreBuffer tavolin_core_{operation.name}("
    parameters = c_parameters(operation)
    line = head + ", ".join(parameters) + ");"
    if len(line) > WIDTH:
        line = head + (",\n" + " " * len(head)).join(parameters) + ");"
    return line


def operation_declarations(table: Table) -> str:
    text = ""
    for number, operation in enumerate(table.operations, start=1):
        arguments = ", ".join(f"{snake(a.name)}: {c_kind(a.kind)}" for a in operation.arguments)
        comment = f"/* {number}. {arguments + ' ' if arguments else ''}-> {c_kind(operation.result)}"
        if operation.error:
            comment += f", declared error {operation.error}"
        comment += "".join(f"\n * {line}" for line in operation.doc)
        text += f"{comment} */\n{_declaration(operation)}\n\n"
    return text


def c_header(table: Table, template: str) -> str:
    checksums = "".join(f"TAVOLIN_CORE_API uint16_t tavolin_core_checksum_{o.name}(void);\n" for o in table.operations)
    replacements = {
        "@ORIGIN@": ORIGIN,
        "@TAVOLIN_CORE_VALUE_TABLE@": value_table(table),
        "@TAVOLIN_CORE_LAYOUT@": layout(table),
        "@TAVOLIN_CORE_OPERATION_COUNT@": str(len(table.operations)),
        "@TAVOLIN_CORE_CHECKSUM_DECLARATIONS@": checksums,
        "@TAVOLIN_CORE_OPERATION_DECLARATIONS@": operation_declarations(table),
    }
    for placeholder, text in replacements.items():
        template = template.replace(placeholder, text)
    return template


def interface_values(table: Table) -> str:
    text = f"/* {ORIGIN}\n * The interface values. */\n#pragma once\n\n"
    text += f"#define TAVOLIN_CORE_CONTRACT_VERSION {table.contract}u\n"
    entries = ""
    for operation in table.operations:
        name = operation.name.upper()
        text += f"\n/* {signature(table, operation)} */\n#define TAVOLIN_CORE_CHECKSUM_{name} {checksum(table, operation)}u\n"
        entries += f" \\\n  X({operation.name}, {name})"
    text += "\n/* X(operation, OPERATION) for each operation, in operation order. */\n"
    return text + f"#define TAVOLIN_CORE_OPERATIONS(X){entries}\n"
