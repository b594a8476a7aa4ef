// tavolin-core export -o saves the way a careful editor does: the mode a new file gets from the umask, the
// mode an existing file already has, a symbolic link followed to the file it names, and a target that is not
// a regular file or may not be written refused with exit 1. Each case runs the program through a shell, which
// sets the umask and, for the permission case, drops root with setpriv.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "tests/cli/one_tab_arc_folder.h"
#include "tests/library/temporary_folder.h"

namespace {

using tavolin_test::file_bytes;
using tavolin_test::TemporaryFolder;

constexpr std::string_view tool = TAVOLIN_CORE_EXE;

std::string shell_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Ran {
  int exit = -1;
  std::string err;
};

// Runs `tavolin-core export FOLDER -o TARGET` under `umask`, as `prefix` says (e.g. setpriv).
Ran export_to(const TemporaryFolder& temporary, const std::string& target, std::string_view umask,
              std::string_view prefix = "") {
  const std::string err = temporary / "stderr";
  const std::string command = "umask " + std::string(umask) + " && " + std::string(prefix) + " " +
                              shell_quoted(tool) + " export " + shell_quoted(temporary / "arc") + " -o " +
                              shell_quoted(target) + " >/dev/null 2>" + shell_quoted(err);
  const int status = std::system(command.c_str());
  Ran ran;
  ran.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran.err = file_bytes(err);
  std::filesystem::remove(err);
  return ran;
}

mode_t mode_of(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

bool is_link(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

std::set<std::string> entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

using SavedExport = tavolin_test::OneTabArcFolder;

TEST_F(SavedExport, ANewFileGetsTheModeTheUmaskAllows) {
  const struct {
    const char* umask;
    mode_t mode;
  } rows[] = {{"077", 0600}, {"022", 0644}, {"027", 0640}, {"002", 0664}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.umask);
    const std::string target = out(std::string("new-") + row.umask + ".json");
    const Ran ran = export_to(temporary_, target, row.umask);
    EXPECT_EQ(ran.exit, 0) << ran.err;
    EXPECT_EQ(mode_of(target), row.mode);
    EXPECT_TRUE(file_bytes(target) == export_) << "the file is not the export";
  }
}

TEST_F(SavedExport, AnExistingFileKeepsItsMode) {
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0604}, mode_t{0666}}) {
    SCOPED_TRACE(mode);
    const std::string target = temporary_.write("out/existing.json", "old");
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    const Ran ran = export_to(temporary_, target, "022");
    EXPECT_EQ(ran.exit, 0) << ran.err;
    EXPECT_EQ(mode_of(target), mode);
    EXPECT_TRUE(file_bytes(target) == export_) << "the file is not the export";
    EXPECT_EQ(entries(temporary_ / "out"), std::set<std::string>{"existing.json"});
  }
}

// The temporary file's name is short whatever the target's: a name as long as the file system allows (255
// bytes) is saved, new or over an existing file, with nothing left beside it.
TEST_F(SavedExport, ATargetNamedAsLongAsAllowedIsSaved) {
  const std::string name = std::string(250, 'n') + ".json";
  for (const bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "existing" : "new");
    if (existed) temporary_.write("out/" + name, "old");
    const Ran ran = export_to(temporary_, out(name), "022");
    EXPECT_EQ(ran.exit, 0) << ran.err;
    EXPECT_TRUE(file_bytes(out(name)) == export_) << "the file is not the export";
    EXPECT_EQ(entries(temporary_ / "out"), std::set<std::string>{name});
  }
}

// The link stays a link; the file it names is replaced whole and keeps its mode.
TEST_F(SavedExport, ASymbolicLinkIsFollowed) {
  temporary_.folder("elsewhere");
  const struct {
    const char* name;
    const char* link_text;  // as written in the link, relative to out/
    const char* file;       // the file it names, inside the temporary folder
    bool file_exists;
  } rows[] = {
      {"absolute link to a file", nullptr, "elsewhere/absolute.json", true},
      {"relative link to a file", "../elsewhere/relative.json", "elsewhere/relative.json", true},
      {"link to a link to a file", "chained-1.json", "elsewhere/chained.json", true},
      {"link to a missing file", "../elsewhere/created.json", "elsewhere/created.json", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string file = temporary_ / row.file;
    if (row.file_exists) {
      temporary_.write(row.file, "old");
      ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    }
    const std::string link = out("link.json");
    std::filesystem::remove(link);
    std::string link_text = row.link_text != nullptr ? row.link_text : file;
    if (link_text == "chained-1.json") {
      std::filesystem::remove(out("chained-1.json"));
      ASSERT_EQ(::symlink(file.c_str(), out("chained-1.json").c_str()), 0);
    }
    ASSERT_EQ(::symlink(link_text.c_str(), link.c_str()), 0) << std::strerror(errno);
    const Ran ran = export_to(temporary_, link, "022");
    EXPECT_EQ(ran.exit, 0) << ran.err;
    EXPECT_TRUE(is_link(link)) << "the link was replaced";
    EXPECT_TRUE(file_bytes(file) == export_) << "the linked file is not the export";
    EXPECT_EQ(mode_of(file), row.file_exists ? mode_t{0600} : mode_t{0644});
  }
  EXPECT_EQ(entries(temporary_ / "elsewhere"),
            (std::set<std::string>{"absolute.json", "chained.json", "created.json", "relative.json"}));
}

// What is not a regular file is refused and left as it is, with nothing left beside it.
TEST_F(SavedExport, ATargetThatIsNotARegularFileIsRefused) {
  const struct {
    const char* name;
    std::function<std::string(const SavedExport&)> arrange;  // gives the target
    std::string why;
  } rows[] = {
      {"named pipe",
       [](const SavedExport& t) {
         const std::string fifo = t.out("pipe");
         return ::mkfifo(fifo.c_str(), 0644) == 0 ? fifo : std::string("mkfifo failed");
       },
       "not a regular file"},
      {"device", [](const SavedExport&) { return std::string("/dev/null"); }, "not a regular file"},
      {"link to a device",
       [](const SavedExport& t) {
         const std::string link = t.out("null-link");
         return ::symlink("/dev/null", link.c_str()) == 0 ? link : std::string("symlink failed");
       },
       "not a regular file"},
      {"folder",
       [](const SavedExport& t) {
         std::filesystem::create_directories(t.out("folder"));
         return t.out("folder");
       },
       "Is a directory"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string target = row.arrange(*this);
    const auto arranged = entries(temporary_ / "out");
    const Ran ran = export_to(temporary_, target, "022");
    EXPECT_EQ(ran.exit, 1);
    EXPECT_EQ(ran.err, "tavolin-core: cannot write " + target + ": " + row.why + "\n");
    EXPECT_EQ(entries(temporary_ / "out"), arranged) << "something was left beside the target";
  }
  struct stat status {};
  ASSERT_EQ(::stat(out("pipe").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  ASSERT_EQ(::stat("/dev/null", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// Root may write any file, so the refusal of a read-only file is shown by a user without that power.
TEST_F(SavedExport, AReadOnlyFileIsRefused) {
  const std::string prefix = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
  if (::geteuid() == 0 && std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true") != 0) {
    GTEST_SKIP() << "running as root without setpriv to drop to an ordinary user";
  }
  const std::string target = temporary_.write("out/read-only.json", "old");
  for (const std::string& path : {temporary_.path(), temporary_ / "arc", temporary_ / "out"}) {
    ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
  }
  ASSERT_EQ(::chmod((temporary_ / "arc/StorableSidebar.json").c_str(), 0644), 0);
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
  }
  const Ran ran = export_to(temporary_, target, "022", prefix);
  EXPECT_EQ(ran.exit, 1);
  EXPECT_EQ(ran.err, "tavolin-core: cannot write " + target + ": Permission denied\n");
  EXPECT_EQ(file_bytes(target), "old");
  EXPECT_EQ(mode_of(target), mode_t{0444});
  EXPECT_EQ(entries(temporary_ / "out"), std::set<std::string>{"read-only.json"});
}

}  // namespace
