// read_arc_folder against a real file system: each test builds the folder it needs under /tmp and reads it.

#include "core/library/read_arc_folder.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/import/parse.h"
#include "core/import/to_json.h"
#include "core/library/constants.h"
#include "core/library/io_error.h"
#include "tests/library/child_process.h"
#include "tests/library/one_tab_sidebar.h"
#include "tests/library/open_descriptors.h"
#include "tests/library/outcome_text.h"
#include "tests/library/temporary_folder.h"

namespace {

using tavolin::boundary::ArcSidebarError;
using tavolin::boundary::ArcSidebarExport;
using tavolin::library::read_arc_folder;
using tavolin_test::file_bytes;
using tavolin_test::open_descriptors;
using tavolin_test::outcome_text;
using tavolin_test::run_in_child;
using tavolin_test::TemporaryFolder;

// The value comes from the build as a string literal, so this view never dangles. Uses wrap it in
// std::string first, because a string_view cannot be joined to a literal with +.
constexpr std::string_view fixtures = TAVOLIN_FIXTURES;
constexpr std::string_view source_dir = TAVOLIN_SOURCE_DIR;

using tavolin_test::one_tab_outcome;
using tavolin_test::one_tab_sidebar;

// Test names from each table row's own name.
template <class Row>
std::string row_name(const testing::TestParamInfo<Row>& row) {
  // googletest accepts only letters, digits and underscores here and wants each name once per
  // suite, so a new row's name has to keep to both.
  return row.param.name;
}

// At this size a file still reaches the conversion; one byte more gives "over 64 MB". The paired
// rows in `conditions` check both sides of that edge.
constexpr off_t size_limit = 67'108'864;  // 64 MiB, written out so that a changed constant is noticed

// A document that converts, padded with trailing whitespace to exactly `size` bytes.
std::string padded_sidebar(std::size_t size) {
  // JSON allows whitespace after the document, so the spaces change the length and nothing else. A
  // `size` below the document's own length would cut it short instead.
  std::string bytes(one_tab_sidebar);
  bytes.resize(size, ' ');
  return bytes;
}

// ---------------------------------------------------------------------------------------------------------------
// The real Arc folders: what read_arc_folder hands back is exactly what the import makes of the file's bytes.

struct RealFolder {
  // Serves both as the end of the test's name and, through PrintTo, as the text shown when the row
  // fails.
  const char* name;
  std::string folder;
  const char* expected;
};

// googletest finds this overload by argument-dependent lookup; without it, a failing row would be
// shown as the raw bytes of the struct.
void PrintTo(const RealFolder& row, std::ostream* out) {
  *out << row.name;
}

class RealFolderTest : public testing::TestWithParam<RealFolder> {};

// Checks the result in two ways. The written counts catch a mistake shared by the read and the
// import, which comparing the two with each other could not show; the comparison then covers the
// whole text, which the counts do not.
TEST_P(RealFolderTest, ExportsTheConvertedFileUnchanged) {
  const RealFolder& row = GetParam();
  const auto result = read_arc_folder(row.folder);
  EXPECT_EQ(outcome_text(result), row.expected);

  auto parsed = tavolin::import::arc::parse(file_bytes(row.folder + "/StorableSidebar.json"));
  ASSERT_TRUE(parsed) << parsed.error().text;
  const std::string rendered = tavolin::import::file::to_json(parsed.value().file);
  // The EXPECT_EQ above lets the test go on after a failure, so success is asserted here before
  // value() is used.
  ASSERT_TRUE(result);
  // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
  // documents.
  EXPECT_TRUE(result.value().file == rendered) << "the export differs from the import of the same bytes";
}

// The counts belong to the files as they stand: a change to a fixture, or to the sample under
// examples, needs its row changed as well.
INSTANTIATE_TEST_SUITE_P(
    Folders, RealFolderTest,
    testing::Values(RealFolder{"home_profiles", std::string(fixtures) + "/arc-home-profiles",
                               "exported: spaces 2, pinnedTabs 8, folders 8, favorites 1, skipped 0"},
                    RealFolder{"multi_profile", std::string(fixtures) + "/arc-multi-profile",
                               "exported: spaces 6, pinnedTabs 59, folders 23, favorites 23, skipped 1"},
                    RealFolder{"bundled_sample", std::string(source_dir) + "/examples/arc-sample",
                               "exported: spaces 3, pinnedTabs 9, folders 4, favorites 3, skipped 2"}),
    row_name<RealFolder>);

// ---------------------------------------------------------------------------------------------------------------
// What the file system holds at the folder, and the one outcome it must give.

struct Condition {
  // Arranging is a function and not ready data because each test has a temporary folder of its
  // own, whose path is known only once the test runs.
  const char* name;
  // Prepares the temporary folder and gives the `folder` argument to read.
  std::function<std::string(const TemporaryFolder&)> arrange;
  std::string expected;
};

void PrintTo(const Condition& row, std::ostream* out) {
  *out << row.name;
}

class ConditionTest : public testing::TestWithParam<Condition> {};

// The count of open descriptors is taken after arranging, so that only the read can change it. It
// is compared for refusals as well as for successful reads, since a file can be open by the time
// the read fails.
TEST_P(ConditionTest, GivesItsOutcome) {
  const TemporaryFolder temporary;
  const std::string folder = GetParam().arrange(temporary);
  const std::size_t descriptors_before = open_descriptors();
  EXPECT_EQ(outcome_text(read_arc_folder(folder)), GetParam().expected);
  EXPECT_EQ(open_descriptors(), descriptors_before) << "the sidebar file was left open";
}

// Gives the folder and not the file just written, since the folder is what read_arc_folder takes.
std::string with_sidebar(const TemporaryFolder& t, std::string_view bytes) {
  t.write("StorableSidebar.json", bytes);
  return t.path();
}

// The target is stored as given, and a relative one is resolved from the folder that holds the
// link. The target "StorableSidebar.json" therefore makes the link point at itself, while
// "/dev/null" reaches the device.
std::string with_link(const TemporaryFolder& t, const std::string& target) {
  if (::symlink(target.c_str(), (t / "StorableSidebar.json").c_str()) != 0)
    throw std::runtime_error("symlink");
  return t.path();
}

// The column in a "not JSON" outcome tells apart two kinds of bad content: column 0 means there
// were no bytes at all, column 1 that the first byte was already wrong, as with the NUL that
// starts a sparse file.
const std::vector<Condition> conditions = {
    {"missing_file", [](const TemporaryFolder& t) { return t.path(); }, "NoArcData"},
    {"missing_folder", [](const TemporaryFolder& t) { return t / "Arc"; }, "NoArcData"},
    {"missing_folder_two_deep", [](const TemporaryFolder& t) { return t / "Application Support/Arc"; },
     "NoArcData"},
    {"regular_file_as_folder",
     [](const TemporaryFolder& t) { return t.write("Arc", one_tab_sidebar); },  // ENOTDIR
     "NoArcData"},
    {"sidebar_file_is_a_folder",
     [](const TemporaryFolder& t) {
       // Linux lets a directory be opened for reading and reports EISDIR only at the read itself,
       // so this refusal can come with a descriptor already open.
       t.folder("StorableSidebar.json");
       return t.path();
     },
     "NotReadable: is a directory"},
    // Without the check, the text before the NUL names a good sidebar file and the read would succeed.
    {"nul_inside_folder",
     [](const TemporaryFolder& t) {
       // The NUL is added as a single char, because appending a literal stops at its first NUL and
       // would drop both the NUL and what follows it.
       return with_sidebar(t, one_tab_sidebar) + "/StorableSidebar.json" + '\0' + "x";
     },
     "NotReadable: invalid input parameter"},
    {"nul_ending_folder", [](const TemporaryFolder& t) { return with_sidebar(t, one_tab_sidebar) + '\0'; },
     "NotReadable: invalid input parameter"},
    {"folder_name_over_255_bytes", [](const TemporaryFolder& t) { return t / std::string(256, 'a'); },
     "NotReadable: invalid filename"},
    {"path_over_4096_bytes",
     [](const TemporaryFolder& t) {
       // Each added name has 200 bytes, below the 255 a single name may have, so only the length
       // of the whole path is at fault. A starting path of 30 bytes grows by 201 a turn and leaves
       // the loop after 21 turns with 4251 bytes.
       std::string folder = t.path();
       while (folder.size() <= 4096) folder += "/" + std::string(200, 'a');
       return folder;
     },
     "NotReadable: invalid filename"},
    {"folder_is_a_symlink_loop",
     [](const TemporaryFolder& t) {
       // The link named Arc leads to the name Arc beside it, which is itself, so resolving it
       // never arrives and the system gives up with ELOOP.
       if (::symlink("Arc", (t / "Arc").c_str()) != 0) throw std::runtime_error("symlink");
       return t / "Arc";
     },
     "NotReadable: filesystem loop or indirection limit (e.g. symlink loop)"},
    {"sidebar_file_is_a_symlink_loop",
     [](const TemporaryFolder& t) { return with_link(t, "StorableSidebar.json"); },
     "NotReadable: filesystem loop or indirection limit (e.g. symlink loop)"},
    {"folder_symlink_is_followed",
     [](const TemporaryFolder& t) {
       // The folder has to be made first: write() opens a file but creates no folders above it.
       t.folder("real");
       t.write("real/StorableSidebar.json", one_tab_sidebar);
       if (::symlink("real", (t / "Arc").c_str()) != 0) throw std::runtime_error("symlink");
       return t / "Arc";
     },
     std::string(one_tab_outcome)},
    {"empty_file", [](const TemporaryFolder& t) { return with_sidebar(t, ""); },
     "UnknownForm: not JSON (line 1, column 0)"},
    // The conversion's own refusal passes through unchanged.
    {"other_version", [](const TemporaryFolder& t) { return with_sidebar(t, R"({"version": 2})"); },
     "UnknownForm: version 2"},
    {"no_sidebar_container", [](const TemporaryFolder& t) { return with_sidebar(t, R"({"version": 1})"); },
     "UnknownForm: no sidebar container"},
    {"sparse_file_of_exactly_the_limit",
     [](const TemporaryFolder& t) {
       // The file passes as to size and is refused for its content, which shows that the limit
       // itself is still allowed. Being sparse, it needs no 64 MiB written to disk.
       t.sparse("StorableSidebar.json", size_limit);
       return t.path();
     },
     "UnknownForm: not JSON (line 1, column 1)"},
    {"sparse_file_one_byte_over_the_limit",
     [](const TemporaryFolder& t) {
       // The content is the same NUL bytes as in the row before, so the different outcome shows
       // that size is judged ahead of content.
       t.sparse("StorableSidebar.json", size_limit + 1);
       return t.path();
     },
     "UnknownForm: over 64 MB"},
    {"document_of_exactly_the_limit_converts",
     [](const TemporaryFolder& t) { return with_sidebar(t, padded_sidebar(size_limit)); },
     std::string(one_tab_outcome)},
    {"document_one_byte_over_the_limit",
     [](const TemporaryFolder& t) { return with_sidebar(t, padded_sidebar(size_limit + 1)); },
     "UnknownForm: over 64 MB"},
    // Files that report a size of 0 are still read to their end.
    {"device_without_content", [](const TemporaryFolder& t) { return with_link(t, "/dev/null"); },
     "UnknownForm: not JSON (line 1, column 0)"},
    {"content_beyond_the_reported_size",
     [](const TemporaryFolder& t) { return with_link(t, "/proc/version"); },
     "UnknownForm: not JSON (line 1, column 1)"},
    // Never ends: the read stops at the cap and the file counts as too large.
    {"endless_device", [](const TemporaryFolder& t) { return with_link(t, "/dev/zero"); },
     "UnknownForm: over 64 MB"},
};

INSTANTIATE_TEST_SUITE_P(FileSystem, ConditionTest, testing::ValuesIn(conditions), row_name<Condition>);

// ---------------------------------------------------------------------------------------------------------------

TEST(ReadArcFolder, FolderWithTrailingSlashesReadsTheSameFile) {
  const TemporaryFolder temporary;
  // A full fixture is used here, not the one-tab document, so that comparing the two exports
  // covers spaces, folders and favorites too.
  temporary.write("StorableSidebar.json",
                  file_bytes(std::string(fixtures) + "/arc-home-profiles/StorableSidebar.json"));
  const auto plain = read_arc_folder(temporary.path());
  ASSERT_TRUE(plain) << outcome_text(plain);
  // TemporaryFolder's path has no slash at its end, so these suffixes give exactly one and two.
  for (const std::string suffix : {"/", "//"}) {
    SCOPED_TRACE("folder ending in \"" + suffix + "\"");
    const auto slashed = read_arc_folder(temporary.path() + suffix);
    ASSERT_TRUE(slashed) << outcome_text(slashed);
    EXPECT_TRUE(slashed.value() == plain.value());
  }
}

// Moves the process into a folder and back out again when the test ends.
class InsideFolder {
 public:
  // The current folder is opened before chdir, since afterwards "." would already mean the new
  // one. The working directory belongs to the whole process, so anything else running in it is
  // moved as well.
  explicit InsideFolder(const std::string& folder)
      : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (previous_ < 0 || ::chdir(folder.c_str()) != 0) throw std::runtime_error("cannot enter " + folder);
  }
  // A copy would change back and close the same descriptor a second time.
  InsideFolder(const InsideFolder&) = delete;
  InsideFolder& operator=(const InsideFolder&) = delete;
  ~InsideFolder() {
    // A failure is printed, not thrown: an exception leaving a destructor would end the whole test
    // program.
    if (::fchdir(previous_) != 0) std::perror("fchdir");
    ::close(previous_);
  }

 private:
  // Open descriptor of the folder the process came from, owned by this object and closed in the
  // destructor after the return.
  int previous_;
};

// The second half shows that the first really read the current directory: the same empty argument
// finds nothing once the process stands elsewhere. Each InsideFolder ends with its block, before
// the temporary folders are removed, so the process is not left standing in a deleted folder.
TEST(ReadArcFolder, EmptyFolderLooksInTheCurrentDirectory) {
  const TemporaryFolder with_file;
  with_file.write("StorableSidebar.json", one_tab_sidebar);
  const TemporaryFolder without_file;
  {
    const InsideFolder inside(with_file.path());
    EXPECT_EQ(outcome_text(read_arc_folder("")), one_tab_outcome);
  }
  {
    const InsideFolder inside(without_file.path());
    EXPECT_EQ(outcome_text(read_arc_folder("")), "NoArcData");
  }
}

// The rest of the conditions need a child process: another user, lowered limits, or a call that might hang.

// Reads three folders as the user nobody: one it may read, one whose sidebar file it may not read, and one it
// may not search.
TEST(ReadArcFolder, FileOrFolderWithoutPermissionIsNotReadable) {
  const TemporaryFolder temporary;
  ::chmod(temporary.path().c_str(), 0755);  // others may pass through, as in a home folder
  // Control case: if this read failed too, the two refusals could come from the folder above and
  // not from the permissions under test.
  temporary.folder("open");
  temporary.write("open/StorableSidebar.json", one_tab_sidebar);
  temporary.folder("locked_file");
  ::chmod(temporary.write("locked_file/StorableSidebar.json", one_tab_sidebar).c_str(), 0000);
  // The file goes in before the mode is changed, because without root a folder of mode 0600 takes
  // no new files. That mode allows reading and writing but lacks the execute bit, which is what
  // permits passing through to a file inside.
  temporary.folder("locked_folder");
  temporary.write("locked_folder/StorableSidebar.json", one_tab_sidebar);
  ::chmod((temporary / "locked_folder").c_str(), 0600);

  // The three outcomes are joined into one text because a child hands back a single report. The
  // same function serves the direct call and the child, so both are held to one expectation.
  const auto read_all = [&temporary] {
    return outcome_text(read_arc_folder(temporary / "open")) + "\n" +
           outcome_text(read_arc_folder(temporary / "locked_file")) + "\n" +
           outcome_text(read_arc_folder(temporary / "locked_folder"));
  };
  const std::string expected = std::string(one_tab_outcome) +
                               "\nNotReadable: permission denied"
                               "\nNotReadable: permission denied";
  // For an ordinary user the permission bits already apply, so no child and no change of user is
  // needed.
  if (::geteuid() != 0) {
    EXPECT_EQ(read_all(), expected);
    return;
  }
  // Root reads any file, so the reads run as nobody in a child.
  const auto outcome = run_in_child([&read_all]() -> std::string {
    constexpr gid_t nobody_group = 65534;
    constexpr uid_t nobody = 65534;
    // The order matters: setgroups and setgid need root's rights, which setuid gives up, so the
    // user is changed last. The supplementary groups are dropped because one of them could still
    // grant access.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody_group) != 0 || ::setuid(nobody) != 0) {
      return std::string("skip: cannot become the user nobody (") + std::strerror(errno) + ")";
    }
    return read_all();
  });
  ASSERT_TRUE(outcome.finished) << "the child did not finish";
  // The child cannot skip the test itself, so it sends the reason behind a marker. The 6 is the
  // length of "skip: ", leaving just the reason.
  if (outcome.report.starts_with("skip: ")) GTEST_SKIP() << outcome.report.substr(6);
  EXPECT_EQ(outcome.report, expected);
}

TEST(ReadArcFolder, NoFreeFileDescriptorIsReported) {
  const TemporaryFolder temporary;
  temporary.write("StorableSidebar.json", one_tab_sidebar);
  // The limit is lowered and the descriptors used up in a child, so the test program keeps its
  // own. Those opened here are left open on purpose and go when the child ends.
  const auto outcome = run_in_child([&temporary]() -> std::string {
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    // Only the soft limit changes, and it is never raised: a limit of 1024 becomes 64, one of 32
    // stays 32. A low limit also keeps the loop below short.
    files.rlim_cur = std::min<rlim_t>(files.rlim_cur, 64);
    if (::setrlimit(RLIMIT_NOFILE, &files) != 0) return "cannot lower the file limit";
    while (::open("/dev/null", O_RDONLY | O_CLOEXEC) >= 0) {
    }
    // EMFILE shows that this process's own limit was reached; after any other error the read below
    // would be testing some other condition.
    if (errno != EMFILE) return std::string("opening stopped with ") + std::strerror(errno);
    return outcome_text(read_arc_folder(temporary.path()));
  });
  ASSERT_TRUE(outcome.finished);
  EXPECT_EQ(outcome.report, "NotReadable: too many open files");
}

TEST(ReadArcFolder, BufferThatCannotBeAllocatedIsOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // GTEST_SKIP returns from the test, so nothing after it runs in a sanitizer build.
  GTEST_SKIP() << "sanitizers reserve more address space than the lowered limit leaves";
#endif
  const TemporaryFolder temporary;
  // Exactly the largest size allowed, so the file is not turned away as too large before a buffer
  // for it is wanted.
  temporary.sparse("StorableSidebar.json", size_limit);
  const auto outcome = run_in_child([&temporary]() -> std::string {
    // Leave the child 16 MiB more address space than it uses now: too little for the 64 MiB buffer.
    std::ifstream statm("/proc/self/statm");
    // The first number in statm is the total size of the process's address space, counted in
    // pages, which is the quantity RLIMIT_AS limits.
    unsigned long pages = 0;
    if (!(statm >> pages)) return "cannot read /proc/self/statm";
    // With 10,000 pages of 4096 bytes, 40,960,000 bytes are in use and the limit below becomes
    // 57,737,216.
    const auto in_use = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
    // The margin is there for the small allocations the child still makes, such as the text of its
    // report.
    const rlimit space{in_use + 16 * 1024 * 1024, in_use + 16 * 1024 * 1024};
    if (::setrlimit(RLIMIT_AS, &space) != 0) return "cannot lower the address-space limit";
    return outcome_text(read_arc_folder(temporary.path()));
  });
  ASSERT_TRUE(outcome.finished);
  EXPECT_EQ(outcome.report, "NotReadable: out of memory");
}

struct Fifo {
  const char* name;
  bool writer_holds_it_open;
  const char* expected;
};

void PrintTo(const Fifo& row, std::ostream* out) {
  *out << row.name;
}

class FifoTest : public testing::TestWithParam<Fifo> {};

// A named pipe in place of the sidebar file must not leave the read waiting for a writer or for data.
TEST_P(FifoTest, AnswersWithoutWaiting) {
  const TemporaryFolder temporary;
  // The pipe takes the sidebar file's own name, so read_arc_folder meets it where it expects a
  // regular file.
  const std::string fifo = temporary / "StorableSidebar.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << std::strerror(errno);
  // Opening for reading and writing never waits; the descriptor stands for a writer that sends nothing.
  const int writer = GetParam().writer_holds_it_open ? ::open(fifo.c_str(), O_RDWR | O_CLOEXEC) : -1;
  // The read runs in a child because a call stuck on a pipe cannot be called off from within; this
  // way a hang fails one test and does not stop the whole run.
  const auto outcome = run_in_child([&temporary] { return outcome_text(read_arc_folder(temporary.path())); },
                                    std::chrono::seconds(10));
  if (writer >= 0) ::close(writer);
  ASSERT_TRUE(outcome.finished) << "read_arc_folder was still waiting after 10 seconds";
  EXPECT_EQ(outcome.report, GetParam().expected);
}

// With no writer the pipe counts as ended at once, so the outcome is the same as for an empty
// file.
INSTANTIATE_TEST_SUITE_P(NamedPipe, FifoTest,
                         testing::Values(Fifo{"no_writer", false,
                                              "UnknownForm: not JSON (line 1, column 0)"}),
                         row_name<Fifo>);

// A writer that pauses, or closes without writing, is waited for: the pipe is read to its end, as a file is.
TEST(NamedPipe, IsReadToTheWritersEnd) {
  struct Writing {
    const char* name;
    // An empty list means that the writer closes without sending a byte.
    std::vector<std::string> pieces;  // written one after another, with a pause before each after the first
    std::string expected;
  };
  const std::string folder = std::string(fixtures) + "/arc-home-profiles";
  // The first row below cuts this at bytes 100 and 5100, so the fixture must have at least 5100
  // bytes; substr throws when its start lies past the end.
  const std::string document = file_bytes(folder + "/StorableSidebar.json");
  // Taken from reading the same document as a regular file, so the row demands equal outcomes
  // whichever way the bytes arrive.
  const std::string as_a_file = outcome_text(read_arc_folder(folder));
  // In the second row the first piece ends inside a string and is not valid JSON by itself. A read
  // that stopped at the pause would give "not JSON"; only the two pieces together give "version
  // 2".
  const Writing rows[] = {
      {"pauses twice",
       {document.substr(0, 100), document.substr(100, 5000), document.substr(5100)},
       as_a_file},
      {"pauses inside a string", {R"({"version": 2, "x": "ab)", R"(cd"})"}, "UnknownForm: version 2"},
      {"closes without writing", {}, "UnknownForm: not JSON (line 1, column 0)"},
  };
  for (const Writing& row : rows) {
    SCOPED_TRACE(row.name);
    const TemporaryFolder temporary;
    const std::string fifo = temporary / "StorableSidebar.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << std::strerror(errno);
    // A reader of our own lets the writer open at once; it never reads, so the bytes wait for the import.
    const int held = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(held, 0) << std::strerror(errno);
    // Opening a pipe just for writing waits until it has a reader, which is why `held` is opened
    // first. The writer in turn is open before the import starts, so the pipe does not look ended
    // before anything was sent.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0) << std::strerror(errno);
    std::atomic<bool> finished = false;
    // `row` and `finished` are captured by reference, so the thread has to be joined before this
    // turn of the loop ends.
    std::thread writing([&row, writer, &finished] {
      for (std::size_t i = 0; i < row.pieces.size(); ++i) {
        // The pause lets the import empty the pipe and meet it with no data but with a writer
        // still there, the state it has to wait through.
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(150));
        std::string_view rest = row.pieces[i];
        while (!rest.empty()) {
          const ssize_t written = ::write(writer, rest.data(), rest.size());
          if (written <= 0) break;
          // A write may take only part of what it is given, so the rest is offered again until
          // nothing is left.
          rest.remove_prefix(static_cast<std::size_t>(written));
        }
      }
      ::close(writer);
      // Set only after the descriptor is closed, so once the draining loop sees it, the writer has
      // nothing more to send.
      finished = true;
    });
    const auto result = read_arc_folder(temporary.path());
    // Should the read stop early, what it left is drained, so that the writer never waits on a full pipe.
    while (!finished) {
      char drained[4096];
      // `held` does not block: the read gives -1 when the pipe is empty and 0 when its writer has
      // gone. Both lead to a short sleep and another look at `finished`.
      if (::read(held, drained, sizeof drained) <= 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Joined while `held` is still open: writing to a pipe without readers raises SIGPIPE, which
    // by default ends the process.
    writing.join();
    ::close(held);
    // Checked last, once the thread is joined and the pipe closed, so that a failure leaves
    // nothing running.
    EXPECT_EQ(outcome_text(result), row.expected);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// io_error: each condition the operating system reports, and what the caller is told.

struct Errno {
  const char* name;
  int error;
  const char* expected;
};

void PrintTo(const Errno& row, std::ostream* out) {
  *out << row.name;
}

class IoErrorTest : public testing::TestWithParam<Errno> {};

TEST_P(IoErrorTest, MapsTheCondition) {
  // The error is put into a Result of the kind read_arc_folder gives, so that outcome_text can
  // render it and the rows use the same wording as the file tests above.
  const tavolin::Result<ArcSidebarExport, ArcSidebarError> result(
      tavolin::library::io_error(GetParam().error));
  EXPECT_EQ(outcome_text(result), GetParam().expected);
}

// Several numbers may share one outcome: EACCES and EPERM both read "permission denied", EMFILE
// and ENFILE both "too many open files". ENOENT and ENOTDIR count as missing data, not as a failed
// read.
INSTANTIATE_TEST_SUITE_P(
    Conditions, IoErrorTest,
    testing::Values(Errno{"ENOENT", ENOENT, "NoArcData"}, Errno{"ENOTDIR", ENOTDIR, "NoArcData"},
                    Errno{"EACCES", EACCES, "NotReadable: permission denied"},
                    Errno{"EPERM", EPERM, "NotReadable: permission denied"},
                    Errno{"EISDIR", EISDIR, "NotReadable: is a directory"},
                    Errno{"ELOOP", ELOOP,
                          "NotReadable: filesystem loop or indirection limit (e.g. symlink loop)"},
                    Errno{"ENAMETOOLONG", ENAMETOOLONG, "NotReadable: invalid filename"},
                    Errno{"EMFILE", EMFILE, "NotReadable: too many open files"},
                    Errno{"ENFILE", ENFILE, "NotReadable: too many open files"},
                    Errno{"EIO", EIO, "NotReadable: input/output error"},
                    Errno{"ENOMEM", ENOMEM, "NotReadable: out of memory"},
                    Errno{"EINVAL", EINVAL, "NotReadable: invalid input parameter"},
                    Errno{"EBUSY", EBUSY, "NotReadable: resource busy"},
                    Errno{"EAGAIN", EAGAIN, "NotReadable: operation would block"},
                    Errno{"ETIMEDOUT", ETIMEDOUT, "NotReadable: timed out"},
                    Errno{"EDEADLK", EDEADLK, "NotReadable: deadlock"},
                    Errno{"ESTALE", ESTALE, "NotReadable: stale network file handle"},
                    // Not listed: every other condition, and numbers no system uses.
                    Errno{"EXDEV", EXDEV, "NotReadable: uncategorized error"},
                    Errno{"ENOSPC", ENOSPC, "NotReadable: uncategorized error"},
                    Errno{"EOVERFLOW", EOVERFLOW, "NotReadable: uncategorized error"},
                    Errno{"zero", 0, "NotReadable: uncategorized error"},
                    Errno{"unknown_number", 99999, "NotReadable: uncategorized error"}),
    row_name<Errno>);

// ---------------------------------------------------------------------------------------------------------------

TEST(SidebarPath, JoinsFolderAndFileNameAsGiven) {
  struct Row {
    const char* name;
    std::string folder;
    std::string expected;
  };
  // Together the rows fix a purely textual join: a slash goes in unless the folder is empty or
  // already ends in one. So "/data/Arc/" gains only the file name, while "Arc\" gets a slash
  // because a backslash does not count as one.
  const std::vector<Row> rows = {
      {"empty folder is the current directory", "", "StorableSidebar.json"},
      {"root", "/", "/StorableSidebar.json"},
      {"relative", "Arc", "Arc/StorableSidebar.json"},
      {"absolute with space", "/Users/ann/Library/Application Support/Arc",
       "/Users/ann/Library/Application Support/Arc/StorableSidebar.json"},
      {"trailing slash kept single", "/data/Arc/", "/data/Arc/StorableSidebar.json"},
      {"double trailing slash left alone", "/data/Arc//", "/data/Arc//StorableSidebar.json"},
      {"no tilde expansion", "~", "~/StorableSidebar.json"},
      {"no trimming", " Arc ", " Arc /StorableSidebar.json"},
      {"no normalisation", "a/./b/..", "a/./b/../StorableSidebar.json"},
      {"trailing backslash is no separator", "Arc\\", "Arc\\/StorableSidebar.json"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(tavolin::library::sidebar_path(row.folder), row.expected);
  }
}

// The texts are written out here, so changing a constant, the version included, fails until this
// test is changed with it.
TEST(Constants, AnswerTheFixedTexts) {
  EXPECT_EQ(tavolin::library::arc_folder_in_home(), "Library/Application Support/Arc");
  EXPECT_EQ(tavolin::library::sidebar_file_extension(), "json");
  EXPECT_EQ(tavolin::library::core_version(), "0.1.0");
}

}  // namespace
