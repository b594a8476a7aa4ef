// Which of a Windows program's handles are consoles that get UTF-16 text: a pipe, a file and the null device
// keep their bytes. (A real console is shown the tool's text by console_shows_text.py.)

#include <windows.h>

#include <gtest/gtest.h>

#include <iostream>

#include "cli/console_stream.h"

namespace {

TEST(ConsoleWriter, IsNoneForWhatIsNoConsole) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_NE(::CreatePipe(&read_end, &write_end, nullptr, 0), 0);
  wchar_t folder[MAX_PATH + 1];
  ASSERT_GT(::GetTempPathW(MAX_PATH + 1, folder), 0u);
  wchar_t name[MAX_PATH + 1];
  ASSERT_NE(::GetTempFileNameW(folder, L"tvc", 0, name), 0u);
  const HANDLE file = ::CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const HANDLE null_device = ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(null_device, INVALID_HANDLE_VALUE);

  EXPECT_EQ(tavolin::cli::console_writer(write_end), nullptr) << "a pipe";
  EXPECT_EQ(tavolin::cli::console_writer(file), nullptr) << "a file";
  EXPECT_EQ(tavolin::cli::console_writer(null_device), nullptr) << "the null device";
  EXPECT_EQ(tavolin::cli::console_writer(nullptr), nullptr) << "no handle";
  EXPECT_EQ(tavolin::cli::console_writer(INVALID_HANDLE_VALUE), nullptr) << "an invalid handle";

  ::CloseHandle(null_device);
  ::CloseHandle(file);
  ::CloseHandle(read_end);
  ::CloseHandle(write_end);
}

// Run by ctest, the test's own standard output and error are pipes: the streams keep their buffers.
TEST(ShowTextOnConsoles, LeavesPipedStreamsAlone) {
  DWORD mode = 0;
  if (::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0 ||
      ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0) {
    GTEST_SKIP() << "standard output or error is a console";
  }
  std::streambuf* const output = std::cout.rdbuf();
  std::streambuf* const error = std::cerr.rdbuf();
  tavolin::cli::show_text_on_consoles();
  EXPECT_EQ(std::cout.rdbuf(), output);
  EXPECT_EQ(std::cerr.rdbuf(), error);
  EXPECT_EQ(tavolin::cli::standard_output_console(), nullptr);
}

}  // namespace
