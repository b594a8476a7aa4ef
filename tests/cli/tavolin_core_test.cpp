// The tavolin-core program as scripts meet it: run as its own process, its standard output, standard error,
// exit code and the files it leaves behind.

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/library/bookmarks_from_export.h"
#include "core/library/read_arc_folder.h"
#include "tests/library/temporary_folder.h"

// Starts the built program as a child process and compares its exit code, both output streams and
// the files it leaves with exact expectations. Most checks pass through run(), which spawns the
// program, drains its output and returns a Ran; the few that need a redirection or a preloaded
// library go through a shell instead. Expected file contents come from calling the library in the
// test process, so no copy of them is kept here. A test arranges its temporary folder first, then
// lists it, then runs the program, since a listing taken earlier would report the test's own files
// as left behind.
extern char** environ;

namespace {

using tavolin_test::file_bytes;
using tavolin_test::TemporaryFolder;

// These three come from macros that the build must define as string literals. They are views, so
// code that joins them with other text or needs a terminated string makes a std::string first.
constexpr std::string_view tool = TAVOLIN_CORE_EXE;
constexpr std::string_view fixtures = TAVOLIN_FIXTURES;
constexpr std::string_view source_dir = TAVOLIN_SOURCE_DIR;

struct Ran {
  // Minus the signal keeps a crash apart from the exit codes expected here, which are zero or
  // more: a program ended by SIGABRT, signal 6, gives -6 and so cannot pass for the exit 6 that
  // means out of memory.
  int exit = -1;  // the exit code, or minus the signal that ended the program
  std::string out;
  std::string err;
};

// Runs tavolin-core with these arguments, standard input empty, in `directory` when one is given.
Ran run(const std::vector<std::string>& args, const std::optional<std::string>& directory = std::nullopt) {
  int out[2];
  int err[2];
  // Close-on-exec keeps the four original descriptors out of the program. The copies that the dup2
  // actions below place at 1 and 2 survive the exec, because dup2 clears that flag on the copy.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With /dev/null as standard input a read ends at once, where an inherited terminal would leave
  // the program waiting for the person running the tests.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  // The change of folder happens in the child alone, so the test process keeps its own current
  // folder. It takes place before the program is started, so a relative path in tool would be
  // looked up from the new folder.
  if (directory) posix_spawn_file_actions_addchdir_np(&actions, directory->c_str());

  // The words are copied because argv needs writable, terminated strings. Pointers are taken only
  // once the vector is complete: a later insertion could move the strings, and a short string
  // keeps its characters inside the object, so its pointer would dangle.
  std::vector<std::string> words{std::string(tool)};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  // The environment is handed over as it stands at this moment, which is how a test that calls
  // setenv beforehand reaches the program. posix_spawn returns the error number itself and takes
  // the path as it is, without searching PATH.
  const int spawned = ::posix_spawn(&child, words[0].c_str(), &actions, nullptr, argv.data(), environ);
  // The parent's copies of the write ends must be closed before reading starts. While one stayed
  // open here, the pipe would never report its end, and the loop below would wait for ever after
  // the program had gone.
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  if (spawned != 0) throw std::runtime_error("cannot run " + words[0]);

  // Both pipes are drained together so that neither can fill up and stall the program.
  Ran result;
  // The streams and their destinations share an index: 0 is standard output and 1 is standard
  // error. open_streams counts the pipes that have not reached their end yet, and the loop stops
  // when it is zero.
  pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&result.out, &result.err};
  int open_streams = 2;
  char buffer[65536];
  while (open_streams > 0) {
    // There is no time limit, so a program that hangs hangs the test as well. A signal that
    // interrupts the wait is no failure and simply leads to another poll.
    if (::poll(streams, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll");
    }
    for (int i = 0; i < 2; ++i) {
      // Testing for any event, not just POLLIN, matters at the end: a closed pipe with nothing
      // left in it may report POLLHUP alone, and it is the read of zero bytes that closes the
      // stream.
      if (streams[i].fd < 0 || streams[i].revents == 0) continue;
      const ssize_t count = ::read(streams[i].fd, buffer, sizeof buffer);
      // Three outcomes are told apart: bytes are appended, an end or a real error closes the
      // stream, and a read interrupted by a signal matches neither branch, so the stream is polled
      // again.
      if (count > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        ::close(streams[i].fd);
        // poll skips a negative descriptor and sets its revents to 0, so the finished stream can
        // stay in the array while the other one is still being read.
        streams[i].fd = -1;
        --open_streams;
      }
    }
  }
  // The program is waited for only after both pipes have ended. Waiting first would lock up both
  // sides as soon as the output outgrew a pipe: the program would block on its write, and the test
  // on waitpid.
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return result;
}

// What the library itself exports for a folder: the bytes the program must hand on unchanged.
std::string export_bytes(const std::string& folder) {
  // Since the expected bytes come from the library itself, a comparison with them shows that the
  // program passes the export on whole and unchanged; it can't show that the export is right. A
  // folder the library refuses throws, which ends the test as failed, so call this only for
  // folders that can be read.
  auto result = tavolin::library::read_arc_folder(folder);
  if (!result) throw std::runtime_error("the library cannot read " + folder);
  return std::move(result).value().file;
}

// Lists the direct children only, hidden ones included, so a temporary file whose name starts with
// a dot shows up too. The set makes the result independent of the order in which the file system
// gives the names. A folder that doesn't exist throws.
std::set<std::string> entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// GoogleTest uses the result as part of the test's name, so a row's name may hold only letters,
// digits and underscores and must be unique within its suite. Tables that are looped over inside
// one test use their names in SCOPED_TRACE instead and may hold spaces.
template <class Row>
std::string row_name(const testing::TestParamInfo<Row>& row) {
  return row.param.name;
}

// Small sidebars for the summary's singular and plural forms.
constexpr std::string_view empty_sidebar =
    R"({"version": 1, "sidebar": {"containers": [{"spaces": [], "items": []}]}})";
// The ids form a chain: the space lists the marker "pinned" followed by the root item p, p has the
// folder f as its child, and f has the tab t. An item with "list" in its data is a folder, one
// with "tab" is a tab. That gives one space, one pinned tab and one folder.
constexpr std::string_view one_of_each_sidebar = R"({"version": 1, "sidebar": {"containers": [{
  "spaces": [{"title": "Solo", "containerIDs": ["pinned", "p"]}],
  "items": [{"id": "p", "childrenIds": ["f"]},
            {"id": "f", "title": "Folder", "data": {"list": {}}, "childrenIds": ["t"]},
            {"id": "t", "data": {"tab": {"savedURL": "https://example.com/"}}}]}]}})";
// The favourites root follows the entry for its profile in topAppsContainerIDs, and the tab hangs
// below that root. The space itself has no pinned items, so the one pinned tab in the expected
// summary can only be the favourite.
constexpr std::string_view one_favorite_sidebar = R"({"version": 1, "sidebar": {"containers": [{
  "spaces": [{"title": "Solo"}],
  "topAppsContainerIDs": [{"default": true}, "fav"],
  "items": [{"id": "fav", "childrenIds": ["t"]},
            {"id": "t", "data": {"tab": {"savedURL": "https://example.com/"}}}]}]}})";

// A folder holding one of the real Arc files or the bundled sample, or a made-up sidebar written for the
// test.
struct Source {
  std::string folder;
  // A view owns nothing, so the text must outlive the test instance that carries the row. The
  // string literals used in this table do.
  std::string_view document;  // written into a temporary folder when `folder` is empty
};

Source real(std::string_view name) {
  return {std::string(fixtures) + "/" + std::string(name), {}};
}
Source sample() {
  return {std::string(source_dir) + "/examples/arc-sample", {}};
}
Source made_up(std::string_view document) {
  return {"", document};
}

// Writes to the temporary folder only for a made-up document; fixtures and the sample are read
// where they lie, so a test must not direct output into the folder returned. For a made-up source
// the path is good only as long as the temporary folder object lives.
std::string folder_of(const Source& source, const TemporaryFolder& temporary) {
  if (!source.folder.empty()) return source.folder;
  temporary.folder("arc");
  temporary.write("arc/StorableSidebar.json", source.document);
  return temporary / "arc";
}

// ---------------------------------------------------------------------------------------------------------------
// read-arc-folder: the export on standard output or in a file, the counts on standard error.

struct Counted {
  const char* name;
  Source source;
  // The line without its line feed, which the tests add when they compare.
  const char* counts;
};

// GoogleTest finds this function through the namespace of the row's type and uses it to show the
// parameter in its messages. Without it, the parameter would be shown as a dump of its raw bytes.
// The row types below have one for the same reason.
void PrintTo(const Counted& row, std::ostream* out) {
  *out << row.name;
}

class ReadArcFolderTest : public testing::TestWithParam<Counted> {};

TEST_P(ReadArcFolderTest, WritesTheExportToStandardOutput) {
  const TemporaryFolder temporary;
  const std::string folder = folder_of(GetParam().source, temporary);
  const Ran ran = run({"read-arc-folder", folder});
  EXPECT_EQ(ran.exit, 0);
  EXPECT_EQ(ran.err, std::string(GetParam().counts) + "\n");
  // Compared inside EXPECT_TRUE, not with EXPECT_EQ, so that a mismatch prints this short message
  // and not two whole exports. The same form is used wherever long contents are compared.
  EXPECT_TRUE(ran.out == export_bytes(folder)) << "standard output is not the export";
}

TEST_P(ReadArcFolderTest, WritesTheExportToTheNamedFile) {
  const TemporaryFolder temporary;
  const std::string folder = folder_of(GetParam().source, temporary);
  const std::string file = temporary / "out.json";
  // The option is given once after the folder and once before it, since both orders have to work.
  for (const auto& args : {std::vector<std::string>{"read-arc-folder", folder, "-o", file},
                           std::vector<std::string>{"read-arc-folder", "-o", file, folder}}) {
    // The third word tells the two orders apart in a failure message: it is "-o" in the first list
    // and the file's path in the second.
    SCOPED_TRACE(args[2]);
    // A longer file already there is replaced whole, not overwritten at its start.
    temporary.write("out.json", std::string(export_bytes(folder).size() + 100, 'x'));
    const Ran ran = run(args);
    EXPECT_EQ(ran.exit, 0);
    EXPECT_EQ(ran.out, "");
    // The counts go to standard error with -o as well, and standard output stays empty, so a
    // script sees the same two channels in both uses.
    EXPECT_EQ(ran.err, std::string(GetParam().counts) + "\n");
    EXPECT_TRUE(file_bytes(file) == export_bytes(folder)) << "the file is not the export";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ReadArcFolderTest,
    testing::Values(Counted{"home_profiles", real("arc-home-profiles"),
                            "spaces 2, pinnedTabs 8, folders 8, favorites 1, skipped 0"},
                    Counted{"multi_profile", real("arc-multi-profile"),
                            "spaces 6, pinnedTabs 59, folders 23, favorites 23, skipped 1"},
                    Counted{"bundled_sample", sample(),
                            "spaces 3, pinnedTabs 9, folders 4, favorites 3, skipped 2"},
                    Counted{"empty_sidebar", made_up(empty_sidebar),
                            "spaces 0, pinnedTabs 0, folders 0, favorites 0, skipped 0"}),
    row_name<Counted>);

// ---------------------------------------------------------------------------------------------------------------
// Refusals: the exit code and the one line on standard error; nothing on standard output, no file written.

struct Refusal {
  const char* name;
  // A function and not a fixed path, because the folder is made anew for each command and its path
  // isn't known until then.
  std::function<std::string(const TemporaryFolder&)> arrange;  // gives the folder operand
  int exit;
  const char* err;
};

void PrintTo(const Refusal& row, std::ostream* out) {
  *out << row.name;
}

class RefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, ReportsTheErrorAndWritesNothing) {
  const Refusal& row = GetParam();
  for (const char* command : {"read-arc-folder", "export"}) {
    SCOPED_TRACE(command);
    // Each command gets a folder of its own, so whatever the first one might leave cannot hide in
    // the listing taken for the second.
    const TemporaryFolder temporary;
    const std::string folder = row.arrange(temporary);
    const auto before = entries(temporary.path());
    // The program runs inside the temporary folder because export without -o writes to the current
    // folder. A file it wrote in spite of the error would then appear in the listing compared at
    // the end.
    const Ran to_stdout = run({command, folder}, temporary.path());
    EXPECT_EQ(to_stdout.exit, row.exit);
    EXPECT_EQ(to_stdout.err, row.err);
    EXPECT_EQ(to_stdout.out, "");
    const Ran to_file = run({command, folder, "-o", temporary / "out.json"}, temporary.path());
    EXPECT_EQ(to_file.exit, row.exit);
    EXPECT_EQ(to_file.err, row.err);
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(entries(temporary.path()), before) << "a refused read left a file behind";
  }
}

// The exit code follows the kind of error: 3 for NoArcData, 4 for NotReadable and 5 for
// UnknownForm. Both commands must give the same answer to each row.
const std::vector<Refusal> refusals = {
    {"no_sidebar_file", [](const TemporaryFolder& t) { return t.folder("arc"); }, 3, "NoArcData\n"},
    {"missing_folder", [](const TemporaryFolder& t) { return t / "absent"; }, 3, "NoArcData\n"},
    {"sidebar_file_is_a_folder",
     [](const TemporaryFolder& t) {
       // The name exists but is a folder, which has to be told apart from a missing sidebar: the
       // answer is exit 4, not 3.
       t.folder("arc/StorableSidebar.json");
       return t / "arc";
     },
     4, "NotReadable: is a directory\n"},
    {"empty_sidebar_file",
     [](const TemporaryFolder& t) {
       t.folder("arc");
       t.write("arc/StorableSidebar.json", "");
       return t / "arc";
     },
     5, "UnknownForm: not JSON (line 1, column 0)\n"},
    {"over_64_MB",
     [](const TemporaryFolder& t) {
       t.folder("arc");
       // 64 times 1,048,576 is 67,108,864, so this file is one byte over the limit.
       t.sparse("arc/StorableSidebar.json", 67'108'865);
       return t / "arc";
     },
     5, "UnknownForm: over 64 MB\n"}};

INSTANTIATE_TEST_SUITE_P(Errors, RefusalTest, testing::ValuesIn(refusals), row_name<Refusal>);

// The reader's answers where a document is refused reach the command line unchanged, with their exit code.
TEST(ReadArcFolder, TheReadersRefusalsAsTheProgramGivesThem) {
  const struct {
    const char* name;
    // Rows that need a raw byte use ordinary literals, where the compiler turns \xff into that
    // byte. Rows in raw literals keep the backslash, so that the program's own JSON reader meets
    // the escape.
    std::string document;
    const char* err;
  } rows[] = {
      {"bad byte before a control byte", "{\"version\": \"\xff abc \x01\"}",
       "UnknownForm: not JSON (line 1, column 14)\n"},
      {"lone low surrogate before a bad byte", "{\"version\": \"\\udc00 abcdef \xff\"}",
       "UnknownForm: not JSON (line 1, column 19)\n"},
      {"lone high surrogate before the closing quote", R"({"version": "\ud800"})",
       "UnknownForm: not JSON (line 1, column 20)\n"},
      {"high surrogate before another high", R"({"version": "\ud83d\ud83d"})",
       "UnknownForm: not JSON (line 1, column 25)\n"},
      {"high surrogate before a line feed escape", R"({"version": "\ud83d\n"})",
       "UnknownForm: not JSON (line 1, column 21)\n"},
      {"minus zero is the integer zero", R"({"version": -0})", "UnknownForm: version 0\n"},
      {"exponent at the 64-bit limit", R"({"version": 1e9223372036854775807})",
       "UnknownForm: not JSON (line 1, column 33)\n"},
      {"fraction with an exponent at the 64-bit limit",
       R"({"version": [1.5, 2.2858507e9223372036854775807]})", "UnknownForm: not JSON (line 1, column 47)\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const TemporaryFolder temporary;
    temporary.folder("arc");
    temporary.write("arc/StorableSidebar.json", row.document);
    const Ran ran = run({"read-arc-folder", temporary / "arc"});
    EXPECT_EQ(ran.exit, 5);
    EXPECT_EQ(ran.err, row.err);
    EXPECT_EQ(ran.out, "");
  }
}

// Paths go to the system as given: a folder whose name is not UTF-8 is read like any other.
TEST(ReadArcFolder, AFolderNameNeedNotBeUtf8) {
  const TemporaryFolder temporary;
  temporary.folder("arc\xff");
  // The slash ends the hexadecimal escape. A letter from a to f or a digit right after \xff would
  // be read as part of it. The test needs a file system that accepts such bytes in names, as the
  // usual Linux ones do.
  temporary.write("arc\xff/StorableSidebar.json", one_of_each_sidebar);
  const Ran ran = run({"read-arc-folder", temporary / "arc\xff", "-o", temporary / "out\xff.json"});
  EXPECT_EQ(ran.exit, 0) << ran.err;
  EXPECT_EQ(ran.err, "spaces 1, pinnedTabs 1, folders 1, favorites 0, skipped 0\n");
  EXPECT_TRUE(file_bytes(temporary / "out\xff.json") == export_bytes(temporary / "arc\xff"));
}

struct Usage {
  const char* name;
  std::vector<std::string> args;
};

void PrintTo(const Usage& row, std::ostream* out) {
  *out << row.name;
}

class UsageTest : public testing::TestWithParam<Usage> {};

// Every misuse gives exit 2 and the same usage text, which starts with the read-arc-folder form.
TEST_P(UsageTest, RefusesWithTheUsageText) {
  // A run with no arguments supplies the full usage text, so the text isn't repeated here beyond
  // its first line. The row without a command is thereby compared with a second run of itself, and
  // only the checks above the last one say anything about it.
  const Ran bare = run({});
  const Ran ran = run(GetParam().args);
  EXPECT_EQ(ran.exit, 2);
  EXPECT_EQ(ran.out, "");
  EXPECT_TRUE(
      ran.err.starts_with("usage: tavolin-core read-arc-folder FOLDER [--format tavolin|bookmarks "
                          "[--with-unpinned]] [-o FILE]\n"))
      << ran.err;
  EXPECT_EQ(ran.err, bare.err);
}

// The operands are mere words, not files made for the test: exit 2, in place of the codes for a
// missing folder or file, shows that the arguments are judged before anything is read. Asking for
// unpinned tabs in the tavolin format doesn't belong in this table, because it gets a message of
// its own instead of the usage text; the Unpinned test covers it.
INSTANTIATE_TEST_SUITE_P(
    Misuse, UsageTest,
    testing::Values(Usage{"no_command", {}}, Usage{"unknown_command", {"read", "x"}},
                    Usage{"folder_missing", {"read-arc-folder"}},
                    Usage{"preview_to_a_file", {"preview", "x", "-o", "y"}},
                    Usage{"preview_json_twice", {"preview", "x", "--json", "--json"}},
                    Usage{"json_elsewhere", {"read-arc-folder", "x", "--json"}},
                    Usage{"unpinned_for_bookmarks_command", {"bookmarks", "x", "--with-unpinned"}},
                    Usage{"only_an_output", {"read-arc-folder", "-o", "out.json"}},
                    Usage{"two_folders", {"read-arc-folder", "a", "b"}},
                    Usage{"output_without_file", {"read-arc-folder", "a", "-o"}},
                    Usage{"two_outputs", {"read-arc-folder", "a", "-o", "x", "-o", "y"}},
                    Usage{"unknown_option", {"read-arc-folder", "--output", "x", "a"}},
                    Usage{"export_two_folders", {"export", "a", "b"}},
                    Usage{"export_unknown_option", {"export", "-f", "a"}},
                    Usage{"unknown_format", {"read-arc-folder", "a", "--format", "html"}},
                    Usage{"format_without_name", {"export", "a", "--format"}},
                    Usage{"two_formats", {"export", "--format", "tavolin", "--format", "bookmarks"}},
                    Usage{"bookmarks_without_file", {"bookmarks"}},
                    Usage{"bookmarks_two_files", {"bookmarks", "a", "b"}},
                    Usage{"bookmarks_takes_no_format", {"bookmarks", "a", "--format", "bookmarks"}},
                    Usage{"version_with_operand", {"version", "x"}},
                    Usage{"extension_with_operand", {"sidebar-file-extension", "json"}}),
    row_name<Usage>);

// ---------------------------------------------------------------------------------------------------------------

TEST(Constants, PrintTheirValueOnALine) {
  // The values are written out again here, so a change of the program's version has to be made in
  // this table too.
  const struct {
    const char* command;
    const char* out;
  } rows[] = {{"version", "0.1.0\n"},
              {"arc-folder-in-home", "Library/Application Support/Arc\n"},
              {"sidebar-file-extension", "json\n"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    const Ran ran = run({row.command});
    EXPECT_EQ(ran.exit, 0);
    EXPECT_EQ(ran.out, row.out);
    EXPECT_EQ(ran.err, "");
  }
}

// ---------------------------------------------------------------------------------------------------------------
// export: the user's export without the window, written atomically, with the window's summary.

struct Summarised {
  const char* name;
  Source source;
  const char* summary;
};

void PrintTo(const Summarised& row, std::ostream* out) {
  *out << row.name;
}

class ExportTest : public testing::TestWithParam<Summarised> {};

TEST_P(ExportTest, WritesTheFileAndPrintsTheSummary) {
  const TemporaryFolder temporary;
  const std::string folder = folder_of(GetParam().source, temporary);
  // The output gets a folder to itself because a made-up source already occupies the temporary
  // folder; the listing below can then demand that the saved file is the only entry.
  temporary.folder("saved");
  const std::string file = temporary / "saved/Arc export.json";
  const Ran ran = run({"export", folder, "-o", file});
  EXPECT_EQ(ran.exit, 0);
  // Unlike read-arc-folder, export reports on standard output and leaves standard error empty. The
  // file name holds a space and is printed as given, without quotes.
  EXPECT_EQ(ran.out, std::string(GetParam().summary) + "\nSaved " + file + "\n");
  EXPECT_EQ(ran.err, "");
  EXPECT_EQ(entries(temporary / "saved"), std::set<std::string>{"Arc export.json"});
  EXPECT_TRUE(file_bytes(file) == export_bytes(folder)) << "the file is not the export";
}

// The pinned tabs here are the pinnedTabs and favorites of the counts added together: 8 and 1 make
// 9, 59 and 23 make 82, and 9 and 3 make 12. Skipped entries don't appear in this sentence. Only
// the number 1 takes the singular, so zero folders are still "folders".
INSTANTIATE_TEST_SUITE_P(
    Folders, ExportTest,
    testing::Values(
        // Favourites count as pinned tabs.
        Summarised{"home_profiles", real("arc-home-profiles"),
                   "Found 2 Arc Spaces, 9 pinned tabs and 8 folders."},
        Summarised{"multi_profile", real("arc-multi-profile"),
                   "Found 6 Arc Spaces, 82 pinned tabs and 23 folders."},
        Summarised{"bundled_sample", sample(), "Found 3 Arc Spaces, 12 pinned tabs and 4 folders."},
        Summarised{"one_of_each", made_up(one_of_each_sidebar),
                   "Found 1 Arc Space, 1 pinned tab and 1 folder."},
        Summarised{"one_favorite", made_up(one_favorite_sidebar),
                   "Found 1 Arc Space, 1 pinned tab and 0 folders."},
        Summarised{"nothing", made_up(empty_sidebar), "Found 0 Arc Spaces, 0 pinned tabs and 0 folders."}),
    row_name<Summarised>);

TEST(Export, ReplacesAnExistingFileWhole) {
  const TemporaryFolder temporary;
  const std::string folder = std::string(fixtures) + "/arc-home-profiles";
  // The old file is 100 bytes longer than the export, so a save that only wrote over its start
  // would leave a tail of x and fail the comparison.
  const std::string file = temporary.write("out.json", std::string(export_bytes(folder).size() + 100, 'x'));
  const Ran ran = run({"export", folder, "-o", file});
  EXPECT_EQ(ran.exit, 0) << ran.err;
  EXPECT_TRUE(file_bytes(file) == export_bytes(folder)) << "the file is not the export";
  EXPECT_EQ(entries(temporary.path()), std::set<std::string>{"out.json"});
}

// When the file cannot be written, the program says so, fails with exit 1 and leaves no temporary file
// behind.
TEST(Export, FailedWriteLeavesNothingBehind) {
  const std::string folder = std::string(fixtures) + "/arc-home-profiles";
  const struct {
    const char* name;
    const char* target;  // inside the temporary folder
    const char* why;
  } rows[] = {
      {"into a missing folder", "missing/out.json", "No such file or directory"},
      // The temporary file is written first; only putting it in place fails.
      {"onto a folder", "taken", "Is a directory"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const TemporaryFolder temporary;
    temporary.folder("taken");
    const std::string target = temporary / row.target;
    const Ran ran = run({"export", folder, "-o", target});
    EXPECT_EQ(ran.exit, 1);
    // The summary must not appear when the save fails; standard output stays empty although the
    // folder itself was read without trouble.
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, "tavolin-core: cannot write " + target + ": " + row.why + "\n");
    // The missing parent folder must not be created either: in both rows "taken" remains the only
    // entry, and the next line checks that nothing was put inside it.
    EXPECT_EQ(entries(temporary.path()), std::set<std::string>{"taken"});
    EXPECT_TRUE(entries(temporary / "taken").empty());
  }
}

TEST(ReadArcFolder, FailedWriteIsReportedWithoutCounts) {
  const TemporaryFolder temporary;
  const std::string folder = std::string(fixtures) + "/arc-home-profiles";
  const std::string target = temporary / "missing/out.json";
  const Ran ran = run({"read-arc-folder", folder, "-o", target});
  EXPECT_EQ(ran.exit, 1);
  EXPECT_EQ(ran.out, "");
  // The whole of standard error is compared, so the counts that a successful run prints there
  // would make this fail.
  EXPECT_EQ(ran.err, "tavolin-core: cannot write " + target + ": No such file or directory\n");
  EXPECT_TRUE(entries(temporary.path()).empty());
}

// Builds the suggested name from the local day, the way the program is expected to. tm_year counts
// from 1900 and tm_mon from 0, hence the two additions; the first month, stored as 0, is written
// 01. With the stems used here the name has at most 29 characters, well within the buffer.
std::string todays_name(const char* stem = "Arc export", const char* extension = "json") {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char name[64];
  std::snprintf(name, sizeof name, "%s %04d-%02d-%02d.%s", stem, local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, extension);
  return name;
}

TEST(Export, WithoutOutputWritesTheSuggestedNameInTheCurrentFolder) {
  const TemporaryFolder temporary;
  const std::string folder = std::string(fixtures) + "/arc-home-profiles";
  const std::string before = todays_name();
  const Ran ran = run({"export", folder}, temporary.path());
  // Taking the name before and after the run gives two candidates, which are the same except when
  // the day changes in between; the name found on disk has to be one of them.
  const std::string after = todays_name();  // the run may cross midnight
  EXPECT_EQ(ran.exit, 0) << ran.err;
  const auto written = entries(temporary.path());
  // An ASSERT, because the next line takes the first entry and an empty set has none.
  ASSERT_EQ(written.size(), 1u);
  const std::string name = *written.begin();
  EXPECT_EQ(ran.out, "Found 2 Arc Spaces, 9 pinned tabs and 8 folders.\nSaved " + name + "\n");
  EXPECT_TRUE(name == before || name == after) << name;
  EXPECT_TRUE(file_bytes(temporary / name) == export_bytes(folder)) << "the file is not the export";
}

TEST(Export, WithoutFolderReadsArcsFolderInTheRealHomeFolder) {
  const passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  const std::string arc = std::string(user->pw_dir) + "/Library/Application Support/Arc";
  // The program looks in the real home folder here, and nothing can redirect it, so on an account
  // that has Arc data the expected refusal would not come. The test steps aside instead of reading
  // that data.
  if (std::filesystem::exists(arc + "/StorableSidebar.json"))
    GTEST_SKIP() << "this user has Arc data at " << arc;
  const TemporaryFolder temporary;
  // $HOME points at real Arc data; the user database's home folder still decides.
  temporary.folder("Library/Application Support/Arc");
  temporary.write("Library/Application Support/Arc/StorableSidebar.json", empty_sidebar);
  const char* previous = std::getenv("HOME");
  // The value is copied before setenv is called, since the pointer from getenv may no longer be
  // good after the variable changes. An unset HOME is remembered as nullopt, so that it is unset
  // again afterwards and not left as an empty text.
  const std::optional<std::string> saved =
      previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
  ::setenv("HOME", temporary.path().c_str(), 1);
  const Ran ran = run({"export"}, temporary.path());
  if (saved) {
    ::setenv("HOME", saved->c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  // Following HOME would have found the empty sidebar written above and ended with exit 0, so
  // NoArcData is the proof that HOME was not used.
  EXPECT_EQ(ran.exit, 3);
  EXPECT_EQ(ran.err, "NoArcData\n");
  EXPECT_EQ(ran.out, "");
}

// ---------------------------------------------------------------------------------------------------------------
// Bookmarks for other browsers: the same bytes whichever way they are asked for, and the library's own.

std::string bookmarks_of(const std::string& export_file) {
  // The argument is the content of an export, not a path: callers pass what export_bytes returned.
  auto result = tavolin::library::bookmarks_from_export(export_file);
  if (!result) throw std::runtime_error("the library cannot convert the export");
  return std::move(result).value();
}

TEST(Bookmarks, EveryWayGivesTheLibrarysBytes) {
  for (const char* name : {"arc-home-profiles", "arc-multi-profile"}) {
    SCOPED_TRACE(name);
    const TemporaryFolder temporary;
    const std::string folder = std::string(fixtures) + "/" + name;
    const std::string expected = bookmarks_of(export_bytes(folder));

    const Ran direct = run({"read-arc-folder", folder, "--format", "bookmarks"});
    EXPECT_EQ(direct.exit, 0) << direct.err;
    EXPECT_TRUE(direct.out == expected) << "read-arc-folder --format bookmarks is not the bookmarks file";
    EXPECT_TRUE(direct.err.starts_with("spaces ")) << direct.err;
    // Naming the tavolin format explicitly has to give the same bytes as leaving the option out.
    EXPECT_EQ(run({"read-arc-folder", "--format", "tavolin", folder}).out, export_bytes(folder));

    // An ASSERT, because the two conversions below read the file saved here and their failures
    // would mean nothing without it.
    ASSERT_EQ(run({"read-arc-folder", folder, "-o", temporary / "saved.json"}).exit, 0);
    const Ran converted = run({"bookmarks", temporary / "saved.json"});
    EXPECT_EQ(converted.exit, 0) << converted.err;
    // The bookmarks command prints no counts, whereas read-arc-folder prints them in the bookmarks
    // format too.
    EXPECT_EQ(converted.err, "");
    EXPECT_TRUE(converted.out == expected) << "bookmarks of the saved export differs";
    const Ran to_file = run({"bookmarks", "-o", temporary / "b.html", temporary / "saved.json"});
    EXPECT_EQ(to_file.exit, 0) << to_file.err;
    EXPECT_EQ(to_file.out, "");
    EXPECT_TRUE(file_bytes(temporary / "b.html") == expected) << "bookmarks -o wrote other bytes";
  }
}

TEST(Bookmarks, ExportSuggestsTheBookmarksName) {
  const TemporaryFolder temporary;
  const std::string folder = std::string(fixtures) + "/arc-home-profiles";
  const std::string before = todays_name("Arc bookmarks", "html");
  const Ran ran = run({"export", folder, "--format", "bookmarks"}, temporary.path());
  const std::string after = todays_name("Arc bookmarks", "html");
  EXPECT_EQ(ran.exit, 0) << ran.err;
  const auto written = entries(temporary.path());
  ASSERT_EQ(written.size(), 1u);
  const std::string name = *written.begin();
  // The format changes the file's name and content but not the summary, which has the same numbers
  // as for the tavolin format.
  EXPECT_EQ(ran.out, "Found 2 Arc Spaces, 9 pinned tabs and 8 folders.\nSaved " + name + "\n");
  EXPECT_TRUE(name == before || name == after) << name;
  EXPECT_TRUE(file_bytes(temporary / name) == bookmarks_of(export_bytes(folder))) << "not the bookmarks file";
}

TEST(Bookmarks, RefusesWhatIsNoExportFileAndWritesNothing) {
  // The row that uses this file expects an error at a given line and column of it, so adding or
  // removing lines in the fixture means changing that row too.
  const std::string sidebar = std::string(fixtures) + "/arc-home-profiles/StorableSidebar.json";
  const struct {
    const char* name;
    std::function<std::string(const TemporaryFolder&)> arrange;  // gives the file operand
    int exit;
    const char* err;
  } rows[] = {
      {"missing", [](const TemporaryFolder& t) { return t / "absent.json"; }, 4,
       "NotReadable: no such file or directory\n"},
      {"a_folder", [](const TemporaryFolder& t) { return t.folder("dir"); }, 4,
       "NotReadable: is a directory\n"},
      {"empty",
       [](const TemporaryFolder& t) {
         t.write("empty.json", "");
         return t / "empty.json";
       },
       5, "UnknownForm: not JSON (line 1, column 0)\n"},
      {"arcs_own_sidebar", [&](const TemporaryFolder&) { return sidebar; }, 5,
       "UnknownForm: not a tavolin-sidebar file: it has no format (line 2381, column 1)\n"},
      {"a_later_version",
       [](const TemporaryFolder& t) {
         // The column is that of the version's value: the format member with its comma and space
         // ends at byte 30, the key "version" takes 31 to 39, and after the colon and a space the
         // digit 2 is byte 42.
         t.write("v2.json", R"({"format": "tavolin-sidebar", "version": 2})");
         return t / "v2.json";
       },
       5, "UnknownForm: version 2 isn't supported (line 1, column 42)\n"},
      // Sparse: refused by the size it reports, not after reading 256 MiB of it.
      {"larger_than_any_export", [](const TemporaryFolder& t) { return t.sparse("huge.json", 3ull << 30); },
       4, "NotReadable: larger than 256 MiB\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const TemporaryFolder temporary;
    const std::string file = row.arrange(temporary);
    const auto before = entries(temporary.path());
    // Both ways of giving the result are tried against one arranged file, so a first run that
    // changed anything in the folder would also show in the listing checked after the loop.
    for (const auto& args : {std::vector<std::string>{"bookmarks", file},
                             std::vector<std::string>{"bookmarks", file, "-o", temporary / "out.html"}}) {
      const Ran ran = run(args, temporary.path());
      EXPECT_EQ(ran.exit, row.exit);
      EXPECT_EQ(ran.err, row.err);
      EXPECT_EQ(ran.out, "");
    }
    EXPECT_EQ(entries(temporary.path()), before) << "a refused conversion left a file behind";
  }
}

}  // namespace

namespace {

// No command writes over what it reads, under any spelling of the input: the same path, "..", a symbolic
// link, a hard link, and standard output sent to it. Arc's sidebar (or the export read) stays byte for byte.
TEST(EveryCommand, NeverWritesOverItsOwnInput) {
  const std::string arc_refusal = "that is Arc's sidebar file, which is never written over\n";
  const std::string export_refusal = "that is the export file being read, which is never written over\n";
  const struct {
    const char* name;
    std::vector<std::string> args;  // "ARC" is the Arc folder, "T/" the temporary folder
    std::string target;             // as named in the message
    // A reference to one of the two texts above, which therefore have to be declared before the
    // table and outlive it. They already end in a line feed, so none is added when the message is
    // compared.
    const std::string& why;
  } rows[] = {
      {"read-arc-folder -o the sidebar",
       {"read-arc-folder", "ARC", "-o", "ARC/StorableSidebar.json"},
       "ARC/StorableSidebar.json",
       arc_refusal},
      {"read-arc-folder bookmarks -o the sidebar",
       {"read-arc-folder", "ARC", "--format", "bookmarks", "-o", "ARC/StorableSidebar.json"},
       "ARC/StorableSidebar.json",
       arc_refusal},
      {"export -o the sidebar through ..",
       {"export", "ARC", "-o", "T/other/../Arc/StorableSidebar.json"},
       "T/other/../Arc/StorableSidebar.json",
       arc_refusal},
      {"export -o a link to the sidebar", {"export", "ARC", "-o", "T/link.json"}, "T/link.json", arc_refusal},
      {"export -o a hard link to the sidebar",
       {"export", "ARC", "-o", "T/hard.json"},
       "T/hard.json",
       arc_refusal},
      {"export of a linked folder -o the sidebar",
       {"export", "T/arc-link", "-o", "ARC/StorableSidebar.json"},
       "ARC/StorableSidebar.json",
       arc_refusal},
      {"bookmarks -o the export file",
       {"bookmarks", "T/export.json", "-o", "T/export.json"},
       "T/export.json",
       export_refusal},
      {"bookmarks -o a link to the export file",
       {"bookmarks", "T/export.json", "-o", "T/export-link.json"},
       "T/export-link.json",
       export_refusal},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const TemporaryFolder temporary;
    temporary.folder("Arc");
    // This folder stays empty but has to exist: the system resolves "other/.." only if it can
    // enter "other" first.
    temporary.folder("other");
    const std::string arc = temporary / "Arc";
    const std::string sidebar = temporary.write("Arc/StorableSidebar.json", one_of_each_sidebar);
    // The order matters here. The export is computed from the sidebar, so the sidebar must be
    // written first, and a hard link can be made only to a file that exists.
    const std::string exported = temporary.write("export.json", export_bytes(arc));
    std::filesystem::create_symlink(sidebar, temporary / "link.json");
    // A hard link has no target to follow, so resolving paths can't reveal that this is the
    // sidebar. Only the file's identity, its device and inode, shows it.
    std::filesystem::create_hard_link(sidebar, temporary / "hard.json");
    std::filesystem::create_symlink(arc, temporary / "arc-link");
    std::filesystem::create_symlink(exported, temporary / "export-link.json");
    // Turns the placeholders in a row into real paths: "ARC/StorableSidebar.json" loses its first
    // three characters and becomes the Arc folder's path plus "/StorableSidebar.json", and
    // "T/link.json" becomes link.json in the temporary folder. Command names and options pass
    // unchanged, as the test for "ARC" heeds capitals.
    const auto resolved = [&](std::string word) {
      if (word.starts_with("ARC")) return arc + word.substr(3);
      if (word.starts_with("T/")) return temporary / word.substr(2);
      return word;
    };
    std::vector<std::string> args;
    for (const std::string& word : row.args) args.push_back(resolved(word));
    const auto before = entries(temporary.path());

    const Ran ran = run(args);
    EXPECT_EQ(ran.exit, 1);
    EXPECT_EQ(ran.out, "");
    // The message has to name the target as it was typed, so the row with ".." keeps the dots and
    // a link is named by its own path, not by the file behind it.
    EXPECT_EQ(ran.err, "tavolin-core: cannot write " + resolved(row.target) + ": " + row.why);
    EXPECT_TRUE(file_bytes(sidebar) == one_of_each_sidebar) << "Arc's sidebar changed";
    // The expected bytes are computed again from the sidebar, which the line above has just shown
    // to be unchanged.
    EXPECT_TRUE(file_bytes(exported) == export_bytes(arc)) << "the export read changed";
    EXPECT_EQ(entries(temporary.path()), before);
    EXPECT_TRUE(entries(temporary / "Arc") == std::set<std::string>{"StorableSidebar.json"});
  }
}

// A shell that appends standard output to the sidebar has not truncated it: the program still must not add
// to it.
TEST(ReadArcFolder, StandardOutputAppendedToTheSidebarIsRefused) {
  const TemporaryFolder temporary;
  temporary.folder("Arc");
  const std::string sidebar = temporary.write("Arc/StorableSidebar.json", one_of_each_sidebar);
  const std::string err = temporary / "err";
  // A shell is needed because the redirection itself is under test. The program's path stands
  // outside quotes, so it must hold no spaces, and the temporary folder's path must hold no single
  // quote.
  const std::string command = std::string(tool) + " read-arc-folder '" + (temporary / "Arc") + "' >> '" +
                              sidebar + "' 2>'" + err + "'";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(file_bytes(err),
            "tavolin-core: cannot write standard output: that is Arc's sidebar file, which is never written "
            "over\n");
  EXPECT_TRUE(file_bytes(sidebar) == one_of_each_sidebar) << "Arc's sidebar changed";
}

}  // namespace

namespace {

// A small folder with one of each: a space with a folder, a tab, an arc:// tab left out, an unpinned tab; and
// favourites.
constexpr std::string_view previewed_sidebar =
    R"({"version": 1, "sidebar": {"containers": [{"spaces": [{"title": "Work", "containerIDs": ["pinned", "p",
  "unpinned", "u"]}], "topAppsContainerIDs": [{"default": true}, "fav"], "items": [
  {"id": "p", "childrenIds": ["f", "s"]}, {"id": "f", "title": "Docs", "childrenIds": ["t"], "data": {"list": {}}},
  {"id": "t", "title": "Guide", "data": {"tab": {"savedURL": "https://guide.example/"}}},
  {"id": "s", "title": "Settings", "data": {"tab": {"savedURL": "arc://settings"}}},
  {"id": "u", "childrenIds": ["v"]}, {"id": "v", "data": {"tab": {"savedURL": "https://later.example/"}}},
  {"id": "fav", "childrenIds": ["m"]}, {"id": "m", "data": {"tab": {"savedURL": "https://mail.example/"}}}]}]}})";

// No text from the sidebar commands the terminal: each control, bidirectional override and line separator, in
// a space's title, a tab's title and address, an id no item has, a kind not exported and an address that is
// no web address, is printed visibly, and the lines stay the lines of the same sidebar without it.
TEST(Preview, NoTextFromTheSidebarCommandsTheTerminal) {
  // Builds a sidebar with the given text in six places: the titles of the space and the tab, the
  // tab's address, an id that no item has, the name of an unknown kind, and an about: address. The
  // text is pasted into JSON as it is, so it must already be escaped for a JSON string.
  const auto sidebar = [](std::string_view c) {
    const std::string x(c);
    return R"({"version": 1, "sidebar": {"containers": [{"spaces": [{"title": "W)" + x +
           R"(", "containerIDs": ["pinned", "p"]}], "topAppsContainerIDs": [], "items": [
      {"id": "p", "childrenIds": ["t", "gone)" +
           x + R"(", "k", "a"]},
      {"id": "t", "title": "T)" +
           x + R"(", "data": {"tab": {"savedURL": "https://e.example/)" + x + R"("}}},
      {"id": "k", "data": {"n)" +
           x + R"(": {}}},
      {"id": "a", "data": {"tab": {"savedURL": "about:)" +
           x + R"("}}}]}]}})";
  };
  const struct {
    const char* json;  // as the sidebar escapes it
    std::string raw;   // as it would reach the terminal
    const char* shown;
  } rows[] = {
      {"\\u001b]52;c;eA==\\u0007", "\x1b", "\\u{1b}]52;c;eA==\\u{7}"},
      {"\\u001b[2J", "\x1b", "\\u{1b}[2J"},
      {"\\r\\nSpace: forged", "\n", "\\u{d}\\u{a}Space: forged"},
      {"\\u0000", std::string(1, '\0'), "\\u{0}"},
      {"\\u007f", "\x7f", "\\u{7f}"},
      {"\\u009b2J", "\xc2\x9b", "\\u{9b}2J"},
      {"\\u202e", "\xe2\x80\xae", "\\u{202e}"},
      {"\\u202a", "\xe2\x80\xaa", "\\u{202a}"},
      {"\\u2066", "\xe2\x81\xa6", "\\u{2066}"},
      {"\\u2069", "\xe2\x81\xa9", "\\u{2069}"},
      {"\\u2028", "\xe2\x80\xa8", "\\u{2028}"},
      {"\\u2029", "\xe2\x80\xa9", "\\u{2029}"},
  };
  const TemporaryFolder plain;
  // The harmless letter z gives the reference output. A hostile text that managed to start a line
  // of its own would make the number of line feeds differ from it.
  plain.write("StorableSidebar.json", sidebar("z"));
  const Ran without = run({"preview", plain.path()});
  ASSERT_EQ(without.exit, 0) << without.err;
  const auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.json);
    const TemporaryFolder temporary;
    temporary.write("StorableSidebar.json", sidebar(row.json));
    const Ran shown = run({"preview", temporary.path()});
    EXPECT_EQ(shown.exit, 0) << shown.err;
    EXPECT_EQ(lines(shown.out), lines(without.out)) << shown.out;
    // The title, the address, the missing id, the address no web address has, and the same in the reason.
    std::size_t visible = 0;
    for (std::size_t at = shown.out.find(row.shown); at != std::string::npos;
         at = shown.out.find(row.shown, at + 1)) {
      ++visible;
    }
    EXPECT_GE(visible, 5u) << shown.out;
    // The line feed is left out of this check because the output's own lines end with it; a forged
    // line is caught by the comparison of line counts above.
    if (row.raw != "\n") {
      EXPECT_EQ(shown.out.find(row.raw), std::string::npos) << shown.out;
    }
    // The length is given and the zero byte is added as a character, because a literal read as a C
    // string would end at a zero. The line feed is missing on purpose, as it belongs in the
    // output.
    const std::string controls = std::string("\x1b\r\x07\x7f", 4) + std::string(1, '\0');
    EXPECT_EQ(shown.out.find_first_of(controls), std::string::npos) << shown.out;
    // Scripts get the exact texts, escaped as JSON escapes them.
    const Ran json = run({"preview", "--json", temporary.path()});
    EXPECT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(json.out.find_first_of(controls), std::string::npos) << json.out;
  }
}

// Memory running out while the tool prints is an error of its own, never an abort: with an allocator that
// fails every allocation once the first block is on standard output, preview says so and exits 6.
TEST(Preview, RunningOutOfMemoryWhilePrintingIsExitSixNeverAnAbort) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(TAVOLIN_TOOL_EMULATED) || \
    !defined(TAVOLIN_FAIL_ALLOCATIONS)
  GTEST_SKIP() << "the sanitizers, or the emulator, take the allocator for themselves";
#else
  const TemporaryFolder temporary;
  temporary.folder("Arc");
  std::string ids;
  // Makes a list of ten thousand child ids, "m0", "m1" and so on, none of which has an item. Each
  // one becomes an entry left out with a line of its own, so the output goes well past its first
  // block and the program still has work to do when allocations begin to fail.
  for (int i = 0; i < 10000; ++i) ids += (i == 0 ? "\"m" : ", \"m") + std::to_string(i) + "\"";
  temporary.write(
      "Arc/StorableSidebar.json",
      R"({"version": 1, "sidebar": {"containers": [{"spaces": [{"title": "Work", "containerIDs": ["pinned", "p"]}], "topAppsContainerIDs": [], "items": [{"id": "p", "childrenIds": [)" +
          ids + "]}]}]}}");
  for (const std::string format : {"", " --json"}) {
    SCOPED_TRACE(format);
    const std::string err = temporary / "err";
    // With exec the program takes the shell's place, so the status below is its own: an abort
    // would show as a signal, where a shell in between could turn it into an ordinary exit code
    // such as 134. It also means the shell itself doesn't run with the failing allocator.
    const std::string command = "LD_PRELOAD='" + std::string(TAVOLIN_FAIL_ALLOCATIONS) + "' exec '" +
                                std::string(tool) + "' preview" + format + " '" + (temporary / "Arc") +
                                "' >/dev/null 2>'" + err + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 6) << status;
    EXPECT_EQ(file_bytes(err), "tavolin-core: out of memory\n");
  }
#endif
}

TEST(Preview, TellsTheTreeTheCountsAndWhatIsLeftOut) {
  const TemporaryFolder temporary;
  temporary.write("StorableSidebar.json", previewed_sidebar);
  const Ran shown = run({"preview", temporary.path()});
  EXPECT_EQ(shown.exit, 0) << shown.err;
  EXPECT_EQ(shown.out,
            "Space: Work (profile 0)\n"
            "  Folder: Docs\n"
            "    Tab: Guide <https://guide.example/>\n"
            "Favourites (profile 0)\n"
            "  Tab: untitled <https://mail.example/>\n"
            "\n"
            "Found 1 Arc Space, 2 pinned tabs and 1 folder.\n"
            "Left out: 1 entry:\n"
            "  Work:\n"
            "    Settings \u2014 a tab whose address is no web address (\"arc://settings\")\n");
  // The bookmarks file's own tree and names, and its unpinned section counted apart.
  const Ran unpinned = run({"preview", "--format", "bookmarks", "--with-unpinned", temporary.path()});
  EXPECT_EQ(unpinned.exit, 0) << unpinned.err;
  // Here the favourites come first, and a tab without a title goes by its address. The unpinned
  // tab now has a folder in the tree, yet the sentence with the pinned tabs still says 2, because
  // unpinned ones are told on the line after it.
  EXPECT_EQ(unpinned.out,
            "Folder: Favourites\n"
            "  Tab: https://mail.example/ <https://mail.example/>\n"
            "Folder: Work\n"
            "  Folder: Docs\n"
            "    Tab: Guide <https://guide.example/>\n"
            "  Folder: Unpinned tabs\n"
            "    Tab: https://later.example/ <https://later.example/>\n"
            "\n"
            "Found 1 Arc Space, 2 pinned tabs and 1 folder.\n"
            "Unpinned: 1 tab and 0 folders; 0 entries left out.\n"
            "Left out: 1 entry:\n"
            "  Work:\n"
            "    Settings \u2014 a tab whose address is no web address (\"arc://settings\")\n");
  const Ran json = run({"preview", "--json", temporary.path()});
  EXPECT_EQ(json.exit, 0) << json.err;
  // Each piece is searched for by itself, so members between the pieces may change, but spacing
  // and order within a piece may not. "place" and "item" are positions in the two arrays, here
  // Work and Settings. The raw literals need the delimiter json because the reason text contains a
  // parenthesis followed by a quote, which would end a plain one.
  for (
      const std::string told :
      {R"json("schemaVersion": 1)json",
       R"json("places": [
    {"parent": null, "name": "Work", "leftOutWithin": 1}
  ])json",
       R"json("items": [
    {"id": "s", "title": "Settings", "url": "arc://settings", "kind": ""}
  ])json",
       R"json({"place": 0, "item": 0, "id": "s", "reason": "notWebAddress", "reasonText": "a tab whose address is no web address (\"arc://settings\")"})json",
       R"json("leftOutByReason": {"noItem": 0, "listedAgain": 0, "noAddress": 0, "notWebAddress": 1,)json"}) {
    EXPECT_NE(json.out.find(told), std::string::npos) << told << "\n" << json.out;
  }
}

// Whatever the shape of the entries left out, the text names each place once, as a heading over its own
// entries and the places inside it, and cuts every text at 256 characters; --json keeps the whole text once.
TEST(Preview, NamesEachPlaceOnceAndCutsLongTexts) {
  const TemporaryFolder temporary;
  const std::string long_title(1000, 'L');
  temporary.write(
      "StorableSidebar.json",
      R"({"version": 1, "sidebar": {"containers": [{"spaces": [{"title": "Work", "containerIDs": ["pinned", "p"]}], "topAppsContainerIDs": [], "items": [
  {"id": "p", "childrenIds": ["a", "f", "b", "n", "n"]},
  {"id": "f", "title": ")" +
          long_title + R"(", "childrenIds": ["c"], "data": {"list": {}}},
  {"id": "n", "title": "Note", "childrenIds": ["d"], "data": {"note": {}}}]}]}})");
  const Ran shown = run({"preview", temporary.path()});
  EXPECT_EQ(shown.exit, 0) << shown.err;
  const std::string cut = std::string(256, 'L') + "\u2026";
  // The six entries are a and b, which have no item; the note, once for its kind and once for
  // being listed twice; c inside the folder; and d inside the note. A place's own entries come
  // before the places within it, so b and the notes precede the folder although the folder is
  // listed second.
  EXPECT_NE(shown.out.find("Left out: 6 entries:\n"
                           "  Work:\n"
                           "    id a \u2014 an id no item has\n"
                           "    id b \u2014 an id no item has\n"
                           "    Note \u2014 an item of a kind not exported (\"note\")\n"
                           "    Note \u2014 an item listed a second time: it stands where it was met first\n"
                           "    " +
                           cut +
                           ":\n"
                           "      id c \u2014 an id no item has\n"
                           "    Note:\n"
                           "      id d \u2014 inside an item left out\n"),
            std::string::npos)
      << shown.out;
  const Ran json = run({"preview", "--json", temporary.path()});
  EXPECT_EQ(json.exit, 0) << json.err;
  // Parent 0 is the position of Work in the list of places. The folder counts one entry left out
  // within it, the id c, and its name has all 1000 characters here, while the text output stops at
  // 256 and adds an ellipsis.
  EXPECT_NE(json.out.find("{\"parent\": 0, \"name\": \"" + long_title + "\", \"leftOutWithin\": 1}"),
            std::string::npos)
      << json.out;
}

// With --format bookmarks the places are named as the bookmarks file names their folders: numbered apart,
// "Space N", the emoji, and a second favourites root's folder found after the first root's items.
TEST(Preview, InTheBookmarksFormatNamesPlacesAsTheFileDoes) {
  const TemporaryFolder temporary;
  temporary.write("StorableSidebar.json", R"({"version": 1, "sidebar": {"containers": [{"spaces": [
  {"title": "Home", "customInfo": {"iconType": {"emoji_v2": "\ud83c\udfe1"}}, "containerIDs": ["pinned", "p1"]},
  {"containerIDs": ["pinned", "p2"]}],
  "topAppsContainerIDs": [{"default": true}, "fav1", {"default": true}, "fav2"], "items": [
  {"id": "p1", "childrenIds": ["d1", "d2"]},
  {"id": "d1", "title": "Docs", "childrenIds": ["t1", "gone1"], "data": {"list": {}}},
  {"id": "d2", "title": "Docs", "childrenIds": ["t2", "gone2"], "data": {"list": {}}},
  {"id": "t1", "title": "A", "data": {"tab": {"savedURL": "https://a.example/"}}},
  {"id": "t2", "title": "B", "data": {"tab": {"savedURL": "https://b.example/"}}},
  {"id": "p2", "childrenIds": ["gone3"]},
  {"id": "fav1", "childrenIds": ["f1"]}, {"id": "fav2", "childrenIds": ["ff"]},
  {"id": "ff", "title": "Stuff", "childrenIds": ["gone4"], "data": {"list": {}}},
  {"id": "f1", "data": {"tab": {"savedURL": "https://f.example/"}}}]}]}})");
  // The list as each names the first space, the second folder and the second space.
  const auto listing = [](std::string_view home, std::string_view docs, std::string_view second_space) {
    // One template serves both formats, so the two lists can differ only in the three names passed
    // in; order, indentation and the Favourites part have to be the same in both.
    const std::string why = " \u2014 an id no item has\n";
    return "Left out: 4 entries:\n  " + std::string(home) + ":\n    Docs:\n      id gone1" + why + "    " +
           std::string(docs) + ":\n      id gone2" + why + "  " + std::string(second_space) +
           ":\n    id gone3" + why + "  Favourites:\n    Stuff:\n      id gone4" + why;
  };
  const std::string as_arc = listing("Home", "Docs", "untitled space");
  const std::string as_bookmarks = listing("\U0001F3E1 Home", "Docs (2)", "Space 2");
  const Ran arc = run({"preview", temporary.path()});
  EXPECT_EQ(arc.exit, 0) << arc.err;
  // Only the end of the output is compared, so the tree printed above the list doesn't matter to
  // this check.
  EXPECT_TRUE(arc.out.ends_with(as_arc)) << arc.out;
  const Ran bookmarks = run({"preview", "--format", "bookmarks", temporary.path()});
  EXPECT_EQ(bookmarks.exit, 0) << bookmarks.err;
  EXPECT_TRUE(bookmarks.out.ends_with(as_bookmarks)) << bookmarks.out;
  // The tree must use the same numbered name as the list of entries left out, so that a reader can
  // find the place.
  EXPECT_NE(bookmarks.out.find("  Folder: Docs (2)\n    Tab: B <https://b.example/>\n"), std::string::npos)
      << bookmarks.out;
}

TEST(Unpinned, AskedForWithTheTavolinFormatIsBadUsageThatSaysWhy) {
  const TemporaryFolder temporary;
  temporary.write("StorableSidebar.json", previewed_sidebar);
  const std::string why =
      "tavolin-core: --with-unpinned needs --format bookmarks: the Tavolin export has no place for unpinned "
      "tabs\n";
  // The first list spells out its type because the compiler can't deduce one from nested braces
  // alone; the others then follow it. The format is left out in three rows and named in one, which
  // shows that the default is treated like tavolin.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"read-arc-folder", temporary.path(), "--with-unpinned"},
        {"read-arc-folder", temporary.path(), "--format", "tavolin", "--with-unpinned"},
        {"export", temporary.path(), "--with-unpinned", "-o", temporary / "x.json"},
        {"preview", temporary.path(), "--with-unpinned"}}) {
    SCOPED_TRACE(args[0]);
    const Ran refused = run(args);
    EXPECT_EQ(refused.exit, 2);
    // The explanation must be the whole of standard error: the usage text that other misuse prints
    // doesn't follow it, though the exit code is the same 2.
    EXPECT_EQ(refused.err, why);
    EXPECT_EQ(refused.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(temporary / "x.json"));
  const Ran made = run({"read-arc-folder", temporary.path(), "--format", "bookmarks", "--with-unpinned"});
  EXPECT_EQ(made.exit, 0);
  EXPECT_EQ(made.err,
            "spaces 1, pinnedTabs 1, unpinnedTabs 1, folders 1, favorites 1, skipped 1, unpinnedFolders 0, "
            "unpinnedSkipped 0\n");
  const Ran saved = run(
      {"export", temporary.path(), "--format", "bookmarks", "--with-unpinned", "-o", temporary / "x.html"});
  EXPECT_EQ(saved.exit, 0) << saved.err;
  EXPECT_EQ(saved.out,
            "Found 1 Arc Space, 2 pinned tabs and 1 folder.\n"
            "Unpinned: 1 tab and 0 folders; 0 entries left out.\n"
            "Saved " +
                (temporary / "x.html") + "\n");
  EXPECT_NE(made.out.find("<DT><H3>Unpinned tabs</H3>"), std::string::npos) << made.out;
}

}  // namespace
