// Many threads at once. Each test runs in a process of its own, so the first test's calls really are the
// process's first calls into the library.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/client/compatibility.h"
#include "core/client/core_client.h"
#include "tests/library/temporary_folder.h"

namespace {

constexpr int thread_count = 16;

TEST(Concurrency, FirstCallsRaceForOneCompatibilityCheck) {
  std::vector<std::string> answers(thread_count);
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < thread_count; ++i) {
      threads.emplace_back(
          [&answers, i] { answers[static_cast<std::size_t>(i)] = tavolin::client::arcFolderInHome(); });
    }
  }
  for (const std::string& answer : answers) EXPECT_EQ(answer, "Library/Application Support/Arc");
  EXPECT_EQ(tavolin::client::compatibility(), tavolin::client::Verdict::compatible);
}

TEST(Concurrency, ReadsOfDifferentFoldersAtOnce) {
  namespace fs = std::filesystem;
  const tavolin_test::TemporaryFolder temporary;
  const fs::path root = temporary.path();
  const std::vector<std::string> fixtures = {"arc-home-profiles", "arc-multi-profile"};

  // Each thread gets a folder of its own, a copy of one fixture, and reads it many times.
  std::vector<fs::path> folders;
  std::vector<tavolin::client::ArcSidebarExport> expected;
  for (int i = 0; i < thread_count; ++i) {
    const std::string& fixture = fixtures[static_cast<std::size_t>(i) % fixtures.size()];
    folders.push_back(root / std::to_string(i));
    fs::create_directory(folders.back());
    fs::copy_file(fs::path(TAVOLIN_FIXTURES) / fixture / "StorableSidebar.json",
                  folders.back() / "StorableSidebar.json");
    expected.push_back(tavolin::client::readArcFolder((fs::path(TAVOLIN_FIXTURES) / fixture).string()));
  }
  std::vector<int> mismatches(thread_count, 0);
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < thread_count; ++i) {
      threads.emplace_back([&, i] {
        const auto at = static_cast<std::size_t>(i);
        for (int round = 0; round < 5; ++round) {
          if (tavolin::client::readArcFolder(folders[at].string()) != expected[at]) ++mismatches[at];
        }
      });
    }
  }
  for (int i = 0; i < thread_count; ++i)
    EXPECT_EQ(mismatches[static_cast<std::size_t>(i)], 0) << "thread " << i;
}

}  // namespace
