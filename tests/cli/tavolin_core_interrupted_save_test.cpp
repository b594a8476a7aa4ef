// An export -o interrupted by SIGTERM, SIGINT or SIGHUP while it saves leaves the target as it was (or absent
// if it was absent) and nothing else in the folder, and the process ends by that signal. The program runs
// with a preloaded library (stop_inside_save.cpp) that stops it at one step of the save; the signal is sent
// while it is stopped there, so each case meets the save at exactly that step. Beside it, the guard's own
// contract in a forked child: an ignored signal stays ignored, and a previous handler still runs.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/front_end/temporary_file_guard.h"
#include "tests/cli/one_tab_arc_folder.h"
#include "tests/library/child_process.h"
#include "tests/library/temporary_folder.h"

extern char** environ;

namespace {

using tavolin_test::file_bytes;
using tavolin_test::TemporaryFolder;

constexpr std::string_view tool = TAVOLIN_CORE_EXE;
constexpr std::string_view stopper = TAVOLIN_STOP_INSIDE_SAVE;

std::set<std::string> entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

bool has_unnamed_files(const std::string& folder) {
  const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (descriptor < 0) return false;
  ::close(descriptor);
  return true;
}

// tavolin-core export ARC -o TARGET, started with the stopper preloaded, default signal actions and nothing
// blocked, whatever the test runner's own are; its standard error in the temporary folder's "stderr". -1 if
// it could not be started.
pid_t start_export(const TemporaryFolder& temporary, const std::string& target, std::string_view stop_at,
                   bool unnamed_files) {
  std::vector<std::string> variables;
  // The sanitizers' runtime would otherwise insist on coming first in the list of libraries.
  std::string asan_options = "ASAN_OPTIONS=verify_asan_link_order=0";
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view text = *variable;
    if (text.starts_with("ASAN_OPTIONS=")) {
      asan_options += ":" + std::string(text.substr(std::strlen("ASAN_OPTIONS=")));
    } else if (!text.starts_with("LD_PRELOAD=") && !text.starts_with("TAVOLIN_TEST_")) {
      variables.emplace_back(text);
    }
  }
  variables.push_back(asan_options);
  variables.push_back(TAVOLIN_PRELOAD_VARIABLE + std::string(stopper));
  variables.push_back("TAVOLIN_TEST_STOP_AT=" + std::string(stop_at));
  variables.push_back(std::string("TAVOLIN_TEST_NO_UNNAMED_FILES=") + (unnamed_files ? "0" : "1"));
  std::vector<char*> environment;
  for (auto& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);

  std::string program(tool), command("export"), arc(temporary / "arc"), dash_o("-o"), out(target);
  char* arguments[] = {program.data(), command.data(), arc.data(), dash_o.data(), out.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const std::string err = temporary / "stderr";
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t child = -1;
  const int error =
      ::posix_spawn(&child, program.c_str(), &actions, &attributes, arguments, environment.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return error == 0 ? child : -1;
}

int wait_for(pid_t child, int options) {
  int status = 0;
  while (::waitpid(child, &status, options) < 0 && errno == EINTR) {
  }
  return status;
}

using InterruptedSave = tavolin_test::OneTabArcFolder;

TEST_F(InterruptedSave, LeavesTheTargetAsItWasAndNothingElse) {
  const bool unnamed_here = has_unnamed_files(temporary_ / "out");
  const struct {
    const char* name;
    const char* stop_at;
    bool unnamed_files;
    bool temporary_named;  // while stopped there, a temporary file has a name in the folder
    bool target_replaced;  // the step is past the point where the target holds the new bytes
  } steps[] = {
      {"unnamed file, written", "fsync", true, false, false},
      {"unnamed file, linked under its temporary name", "linkat", true, true, false},
      {"named temporary file, written", "fsync", false, true, false},
      // The rename is one step an interruption waits for: the save ends complete, then by the signal.
      {"named temporary file, about to be renamed", "rename", false, true, true},
  };
  for (const auto& step : steps) {
    if (step.unnamed_files && !unnamed_here) {
      ADD_FAILURE() << "the temporary folder's file system has no unnamed files (O_TMPFILE); not shown: "
                    << step.name;
      continue;
    }
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      for (const bool existed : {true, false}) {
        SCOPED_TRACE(std::string(step.name) + ", " + strsignal(signal) + (existed ? ", existing" : ", new"));
        const std::string target = temporary_ / "out/export.json";
        std::filesystem::remove(target);
        if (existed) temporary_.write("out/export.json", "the old export");
        const auto before = entries(temporary_ / "out");

        const pid_t child = start_export(temporary_, target, step.stop_at, step.unnamed_files);
        ASSERT_GT(child, 0);
        const int stopped = wait_for(child, WUNTRACED);
        if (!WIFSTOPPED(stopped)) {
          ADD_FAILURE() << "the save never reached " << step.stop_at << " (status " << stopped << ")";
          continue;
        }
        const auto inside = entries(temporary_ / "out");
        EXPECT_EQ(inside.size(), before.size() + (step.temporary_named ? 1 : 0))
            << "a named temporary file is " << (step.temporary_named ? "missing" : "there")
            << " at this step";
        ASSERT_EQ(::kill(child, signal), 0);
        ASSERT_EQ(::kill(child, SIGCONT), 0);
        const int ended = wait_for(child, 0);

        EXPECT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == signal) << "status " << ended;
        EXPECT_EQ(file_bytes(temporary_ / "stderr"), "");
        EXPECT_EQ(entries(temporary_ / "out"),
                  step.target_replaced ? std::set<std::string>{"export.json"} : before);
        if (step.target_replaced) {
          EXPECT_TRUE(file_bytes(target) == export_) << "the target is not the export";
        } else if (existed) {
          EXPECT_EQ(file_bytes(target), "the old export");
        }
      }
    }
  }
}

// The guard in a child of its own: what it does to the process's signal actions must not reach the test's.
TEST(TemporaryFileGuard, KeepsAnIgnoredSignalIgnoredAndLetsAPreviousHandlerRun) {
  TemporaryFolder temporary;
  const std::string file = temporary.write("tracked", "bytes");
  const auto outcome = tavolin_test::run_in_child([&] {
    std::string report;
    static volatile sig_atomic_t handled = 0;
    ::signal(SIGHUP, SIG_IGN);
    ::signal(SIGTERM, [](int) { handled = 1; });
    {
      tavolin::front_end::TemporaryFileGuard guard;
      {
        const tavolin::front_end::TemporaryFileGuard::Held held;
        if (!guard.track(file)) return std::string("not tracked");
      }
      ::raise(SIGHUP);
      report += ::access(file.c_str(), F_OK) == 0 ? "kept after SIGHUP; " : "removed after SIGHUP; ";
      ::raise(SIGTERM);
      report += ::access(file.c_str(), F_OK) == 0 ? "kept after SIGTERM; " : "removed after SIGTERM; ";
      report += handled == 1 ? "previous handler ran; " : "previous handler did not run; ";
    }
    struct sigaction hup {};
    ::sigaction(SIGHUP, nullptr, &hup);
    report += hup.sa_handler == SIG_IGN ? "SIGHUP still ignored" : "SIGHUP no longer ignored";
    return report;
  });
  ASSERT_TRUE(outcome.finished);
  EXPECT_EQ(outcome.report,
            "kept after SIGHUP; removed after SIGTERM; previous handler ran; SIGHUP still ignored");
}

}  // namespace
