"""The boundary's generator: how it reads the table, what its checksums follow, and that a change of the table
reaches every generated side together or stops before anything is written."""

import contextlib
import io
import pathlib
import re
import shutil
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "core" / "boundary"))

import generate  # noqa: E402
from boundary_table import TableError, checksum, parse  # noqa: E402

TABLE_TEXT = (ROOT / generate.TABLE).read_text(encoding="utf-8")
TEMPLATE_TEXT = (ROOT / generate.TEMPLATE).read_text(encoding="utf-8")


def changed(before: str, after: str) -> str:
    """The table with one line replaced, failing the test if that line is not in it."""
    assert before in TABLE_TEXT, before
    return TABLE_TEXT.replace(before, after, 1)


def checksums(text: str) -> dict[str, int]:
    table = parse(text)
    return {operation.name: checksum(table, operation) for operation in table.operations}


def line_of(text: str) -> int:
    return TABLE_TEXT[: TABLE_TEXT.index(text)].count("\n") + 1


class Checksums(unittest.TestCase):
    def test_released_operations_keep_their_checksums(self):
        # What libraries built before the table moved here report: the signatures' text did not change.
        released = {
            "core_version": 20329, "resolve_address": 53520, "arc_folder_in_home": 52799,
            "read_arc_folder": 29524, "sidebar_file_extension": 26150, "select_tabs_to_rest": 23417,
            "bookmarks_from_export": 18769,
        }
        real = checksums(TABLE_TEXT)
        self.assertEqual({name: real[name] for name in released}, released)

    def test_a_change_changes_exactly_the_operations_it_crosses(self):
        rows = [
            ("an argument u64 -> u32", "budgetBytes: u64)", "budgetBytes: u32)", {"select_tabs_to_rest"}),
            ("an argument's name", "read_arc_folder(folder: text)", "read_arc_folder(path: text)",
             {"read_arc_folder"}),
            ("a result bytes -> text", "(exportFile: bytes) -> bytes", "(exportFile: bytes) -> text",
             {"bookmarks_from_export"}),
            ("a declared error dropped", " throws ExportFileError", "", {"bookmarks_from_export"}),
            ("a list element's field", "  lastUsed: u64", "  lastUsed: u32", {"select_tabs_to_rest"}),
            ("a result record's field", "  spaces: u32", "  spaces: u64", {"read_arc_folder"}),
            ("two fields swapped", "  spaces: u32\n  pinnedTabs: u32", "  pinnedTabs: u32\n  spaces: u32",
             {"read_arc_folder"}),
            ("an error's payload", "NotReadable(reason: text)", "NotReadable(reason: bytes)",
             {"read_arc_folder", "arc_folder_bookmarks", "preview_arc_folder"}),
            ("a record inside a list inside a record", "  idLength: u32", "  idLength: u64", {"preview_arc_folder"}),
            ("a record two operations carry", "  tabs: u32\n", "  tabs: u64\n",
             {"arc_folder_bookmarks", "preview_arc_folder"}),
            ("a case added", "  notAnAddress\n", "  notAnAddress\n  search\n", {"resolve_address"}),
            ("a comment", "  skipped: u32", "  skipped: u32  # entries left out", set()),
        ]
        real = checksums(TABLE_TEXT)
        for what, before, after, expected in rows:
            with self.subTest(what):
                variant = checksums(changed(before, after))
                self.assertEqual(variant.keys(), real.keys())
                self.assertEqual({name for name in real if real[name] != variant[name]}, expected)


class WrongTables(unittest.TestCase):
    def test_a_wrong_table_names_its_line_and_what_is_wrong(self):
        budget = line_of("operation select_tabs_to_rest")
        rows = [
            ("a misspelt kind", "budgetBytes: u64)", "budgetBytes: u46)",
             f"{budget}: operation select_tabs_to_rest: unknown kind 'u46'"),
            ("a misspelt kind in a record", "  folders: u32", "  folders: u23",
             f"{line_of('  folders: u32')}: record ArcSidebarExport field folders: unknown kind 'u23'"),
            ("throws what is no enumeration", "throws ExportFileError", "throws TabMemory",
             f"{line_of('operation bookmarks_from_export')}: operation bookmarks_from_export: "
             "throws TabMemory, which is no enumeration"),
            ("a field twice", "  folders: u32", "  folders: u32\n  folders: u32",
             f"{line_of('  folders: u32') + 1}: record ArcSidebarExport: folders twice"),
            ("no body", "  body tavolin::library::core_version\n", "",
             f"{line_of('operation core_version')}: operation core_version: no `body` and `in` lines"),
            ("an operation without its arrow", "operation core_version() -> text", "operation core_version()",
             f"{line_of('operation core_version')}: operation core_version: expected "
             "`name(argument: kind, ...) -> kind [throws Name]`"),
            ("a stray word", "contract 3", "contrakt 3",
             f"{line_of('contract 3')}: expected contract, record, enumeration or operation, not 'contrakt'"),
            ("an operation defined twice", "operation arc_folder_in_home()", "operation core_version()",
             f"{line_of('operation arc_folder_in_home')}: operation core_version: defined twice"),
        ]
        for what, before, after, message in rows:
            with self.subTest(what):
                with self.assertRaises(TableError) as raised:
                    parse(changed(before, after), "core/boundary/interface.table")
                self.assertEqual(str(raised.exception), f"core/boundary/interface.table:{message}")


class Repository(unittest.TestCase):
    """The generator run on a copy of the repository's boundary files."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.folder.name)
        for path in [generate.TABLE, generate.TEMPLATE, *generate.generated_files(TABLE_TEXT, TEMPLATE_TEXT)]:
            (self.root / path).parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(ROOT / path, self.root / path)

    def tearDown(self):
        self.folder.cleanup()

    def run_generator(self, *arguments: str) -> tuple[int, str]:
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors), contextlib.redirect_stdout(io.StringIO()):
            status = generate.main([*arguments, "--root", str(self.root)])
        return status, errors.getvalue()

    def snapshot(self) -> dict[str, str]:
        return {str(path.relative_to(self.root)): path.read_text(encoding="utf-8")
                for path in self.root.rglob("*") if path.is_file()}

    def test_the_repository_holds_what_the_table_gives(self):
        self.assertEqual(self.run_generator("--check"), (0, ""))

    def test_a_generated_file_edited_by_hand_is_out_of_date(self):
        records = self.root / "core/boundary/records.h"
        records.write_text(records.read_text(encoding="utf-8").replace("pinnedTabs", "pinned"), encoding="utf-8")
        status, errors = self.run_generator("--check")
        self.assertEqual(status, 1)
        self.assertEqual(errors, "core/boundary/records.h is out of date with core/boundary/interface.table: "
                                 "run python3 core/boundary/generate.py\n")

    def test_a_wrong_table_writes_nothing(self):
        table = self.root / generate.TABLE
        table.write_text(changed("budgetBytes: u64)", "budgetBytes: u46)"), encoding="utf-8")
        before = self.snapshot()
        status, errors = self.run_generator()
        self.assertEqual(status, 1)
        self.assertIn("interface.table:", errors)
        self.assertIn("operation select_tabs_to_rest: unknown kind 'u46'", errors)
        self.assertEqual(self.snapshot(), before)

    def test_two_fields_swapped_reach_every_side_together(self):
        # The throw-away change: pinnedTabs before spaces. The value type, both directions of the encoding, the
        # C header's table and layout, and the checksum all follow; nothing is matched by position.
        table = self.root / generate.TABLE
        table.write_text(changed("  spaces: u32\n  pinnedTabs: u32", "  pinnedTabs: u32\n  spaces: u32"),
                         encoding="utf-8")
        self.assertEqual(self.run_generator("--check")[0], 1)
        self.assertEqual(self.run_generator()[0], 0)
        files = self.snapshot()

        record = re.search(r"struct ArcSidebarExport \{(.*?)\};", files["core/boundary/records.h"], re.S).group(1)
        self.assertLess(record.index("pinnedTabs"), record.index("spaces"))
        codec = files["core/boundary/codec.h"]
        self.assertLess(codec.index("sink.u32(value.pinnedTabs);"), codec.index("sink.u32(value.spaces);"))
        self.assertLess(codec.index("value.pinnedTabs = source.u32();"), codec.index("value.spaces = source.u32();"))
        header = files["core/boundary/include/tavolin_core.h"]
        self.assertIn("#define TAVOLIN_CORE_ARC_SIDEBAR_EXPORT_PINNED_TABS_OFFSET 0u", header)
        self.assertIn("#define TAVOLIN_CORE_ARC_SIDEBAR_EXPORT_SPACES_OFFSET 4u", header)
        self.assertIn("{ pinnedTabs u32, spaces u32,", header)
        values = files["core/boundary/include/tavolin_core_interface.h"]
        self.assertNotIn("#define TAVOLIN_CORE_CHECKSUM_READ_ARC_FOLDER 29524u", values)
        self.assertIn("#define TAVOLIN_CORE_CHECKSUM_SELECT_TABS_TO_REST 23417u", values)

    def test_interface_values_of_a_library_out_of_step(self):
        out = self.root / "variant" / "tavolin_core_interface.h"
        status, _ = self.run_generator("--interface-values", str(out), "--replace",
                                       "operation select_tabs_to_rest(tabs: [TabMemory], budgetBytes: u32) -> [u64]")
        self.assertEqual(status, 0)
        real = (ROOT / "core/boundary/include/tavolin_core_interface.h").read_text(encoding="utf-8")
        variant = out.read_text(encoding="utf-8")
        differing = [(a, b) for a, b in zip(real.splitlines(), variant.splitlines()) if a != b]
        self.assertEqual(len(differing), 2)  # the signature's comment and the checksum of select_tabs_to_rest
        self.assertTrue(differing[1][1].startswith("#define TAVOLIN_CORE_CHECKSUM_SELECT_TABS_TO_REST "))


if __name__ == "__main__":
    unittest.main()
