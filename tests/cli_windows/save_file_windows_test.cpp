// Saving on Windows: whatever ReplaceFileW answers, the target holds its old bytes or the new ones and
// nothing is left beside it; a target named with 255 characters is saved; a file another program holds is
// refused in our words; the console-control handler removes the temporary file. Wine gives none of
// ReplaceFileW's failures, so stand-ins for it answer with each, leaving the files as Windows documents.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "cli/input_file.h"
#include "core/front_end/save_file_windows.h"
#include "core/front_end/temporary_file_guard.h"
#include "core/front_end/windows_error_text.h"
#include "core/front_end/write_target.h"
#include "core/support/wide_text.h"
#include "tests/library/temporary_folder.h"

namespace {

using tavolin_test::file_bytes;
using tavolin_test::TemporaryFolder;

std::set<std::string> entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(tavolin_test::utf8_path(folder))) {
    names.insert(tavolin_test::utf8_text(entry.path().filename()));
  }
  return names;
}

// "saved", or the failure's text.
std::string outcome(const tavolin::Result<void, tavolin::front_end::WriteFailure>& saved) {
  return saved ? "saved" : "not saved: " + saved.error().why;
}

std::wstring backup_seen;

BOOL WINAPI replaces(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID, LPVOID) {
  backup_seen = backup != nullptr ? backup : L"";
  return ::ReplaceFileW(replaced, replacement, backup, flags, nullptr, nullptr);
}

// Each failure as documented: the error, and the files where Windows leaves them.
BOOL WINAPI cannot_remove_replaced(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID) {
  ::SetLastError(ERROR_UNABLE_TO_REMOVE_REPLACED);
  return FALSE;
}
BOOL WINAPI cannot_move_replacement_replaced_gone(LPCWSTR replaced, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID) {
  ::DeleteFileW(replaced);
  ::SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
  return FALSE;
}
BOOL WINAPI cannot_move_replacement_both_kept(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID) {
  ::SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
  return FALSE;
}
BOOL WINAPI cannot_move_replacement_replaced_as_backup(LPCWSTR replaced, LPCWSTR, LPCWSTR backup, DWORD,
                                                       LPVOID, LPVOID) {
  ::MoveFileW(replaced, backup);
  ::SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
  return FALSE;
}

TEST(SaveFileWindows, TheTargetHoldsTheOldOrTheNewBytesWhateverReplaceFileAnswers) {
  const struct {
    const char* name;
    tavolin::front_end::ReplaceFileCall call;
    std::string outcome;
    std::string target;
  } rows[] = {
      {"replaced", replaces, "saved", "new"},
      {"1175: the replaced file could not be removed, nothing changed", cannot_remove_replaced,
       "not saved: the old file could not be replaced; it is kept as it was", "old"},
      {"1176: the replaced file is gone, the replacement under its own name",
       cannot_move_replacement_replaced_gone, "saved", "new"},
      {"1176: both under their own names", cannot_move_replacement_both_kept,
       "not saved: the new file could not be put in place; the old one is kept", "old"},
      {"1177: the replaced file under the backup name", cannot_move_replacement_replaced_as_backup,
       "not saved: the new file could not be put in place; the old one is kept", "old"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TemporaryFolder temporary;
    const std::string target = temporary.write("export.json", "old");
    EXPECT_EQ(outcome(tavolin::front_end::save_file(target, "new", row.call)), row.outcome);
    EXPECT_EQ(file_bytes(target), row.target);
    EXPECT_EQ(entries(temporary.path()), std::set<std::string>{"export.json"});
  }
  // The backup is a short name in the target's folder, whatever the target's name.
  TemporaryFolder temporary;
  const std::string target = temporary.write(std::string(200, 'n') + ".json", "old");
  ASSERT_EQ(outcome(tavolin::front_end::save_file(target, "new", replaces)), "saved");
  const std::filesystem::path backup(backup_seen);
  EXPECT_EQ(std::filesystem::equivalent(backup.parent_path(), tavolin_test::utf8_path(temporary.path())),
            true);
  EXPECT_TRUE(backup.filename().wstring().starts_with(L".tavolin-")) << backup.filename();
  EXPECT_LT(backup.filename().wstring().size(), 20u);
}

TEST(SaveFileWindows, ATargetNamedWith255CharactersIsSaved) {
  TemporaryFolder temporary;
  const std::string name = std::string(250, 'n') + ".json";
  for (const bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "existing" : "new");
    if (existed) temporary.write(name, "old");
    EXPECT_EQ(outcome(tavolin::front_end::save_file(temporary / name, "new")), "saved");
    EXPECT_EQ(file_bytes(temporary / name), "new");
    EXPECT_EQ(entries(temporary.path()), std::set<std::string>{name});
  }
}

// A file another program holds open without sharing: refused in our words, kept, nothing left beside it.
TEST(SaveFileWindows, AFileInUseByAnotherProgramIsRefusedAndKept) {
  TemporaryFolder temporary;
  const std::string target = temporary.write("export.json", "old");
  const auto wide = tavolin::wide_from_utf8(target);
  ASSERT_TRUE(wide);
  const HANDLE held = ::CreateFileW(wide->c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const std::string saved = outcome(tavolin::front_end::save_file(target, "new"));
  ::CloseHandle(held);
  EXPECT_EQ(saved, "not saved: in use by another program");
  EXPECT_EQ(file_bytes(target), "old");
  EXPECT_EQ(entries(temporary.path()), std::set<std::string>{"export.json"});
}

// Reading is told the same way: an export file another program holds without sharing is in use, not refused.
TEST(InputFileWindows, AFileInUseByAnotherProgramIsSaidToBeInUse) {
  TemporaryFolder temporary;
  const std::string file = temporary.write("export.json", "{}");
  const auto wide = tavolin::wide_from_utf8(file);
  ASSERT_TRUE(wide);
  const HANDLE held = ::CreateFileW(wide->c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const auto read = tavolin::cli::read_input_file(file);
  ::CloseHandle(held);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().reason, "in use by another program");
  EXPECT_EQ(tavolin::cli::read_input_file(file).value(), "{}");
}

TEST(WindowsErrorText, SaysWhatTheFailureIsInTheWordsOfThePosixBuild) {
  const struct {
    DWORD error;
    const char* text;
  } rows[] = {
      {ERROR_ACCESS_DENIED, "Permission denied"},
      {ERROR_SHARING_VIOLATION, "in use by another program"},
      {ERROR_LOCK_VIOLATION, "in use by another program"},
      {ERROR_DISK_FULL, "No space left on device"},
      {ERROR_HANDLE_DISK_FULL, "No space left on device"},
      {ERROR_FILE_NOT_FOUND, "No such file or directory"},
      {ERROR_PATH_NOT_FOUND, "No such file or directory"},
      {ERROR_INVALID_NAME, "invalid file name"},
      {ERROR_FILENAME_EXCED_RANGE, "File name too long"},
      {ERROR_WRITE_PROTECT, "Read-only file system"},
      {ERROR_NOT_READY, "device not ready"},
      {ERROR_BAD_NETPATH, "network path not found"},
      {ERROR_UNEXP_NET_ERR, "network error"},
      {ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, "the new file could not be put in place; the old one is kept"},
      {ERROR_BAD_DEV_TYPE, "a device, not a file"},
      {ERROR_GEN_FAILURE, "Windows error 31"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.error);
    EXPECT_EQ(tavolin::front_end::windows_error_text(row.error), row.text);
  }
}

// Ctrl-C, Ctrl-Break and closing the console while the temporary file is open for writing: the handler
// deletes it and lets the next handler (the end of the process) run. Once forgotten, a file is left alone.
TEST(TemporaryFileGuard, TheConsoleHandlerDeletesTheTrackedFile) {
  for (const DWORD event : {DWORD{CTRL_C_EVENT}, DWORD{CTRL_BREAK_EVENT}, DWORD{CTRL_CLOSE_EVENT}}) {
    SCOPED_TRACE(event);
    TemporaryFolder temporary;
    const auto file = tavolin::wide_from_utf8(temporary / ".tavolin-abcdef");
    const auto other = tavolin::wide_from_utf8(temporary / "forgotten");
    ASSERT_TRUE(file && other);
    tavolin::front_end::TemporaryFileGuard guard;
    HANDLE open = INVALID_HANDLE_VALUE;
    {
      const tavolin::front_end::TemporaryFileGuard::Held held;
      open = ::CreateFileW(file->c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW, 0, nullptr);
      ASSERT_NE(open, INVALID_HANDLE_VALUE);
      ASSERT_TRUE(guard.track(*file));
    }
    EXPECT_EQ(tavolin::front_end::TemporaryFileGuard::console_event(event), FALSE);
    ::CloseHandle(open);
    EXPECT_EQ(entries(temporary.path()), std::set<std::string>{});

    temporary.write("forgotten", "bytes");
    {
      const tavolin::front_end::TemporaryFileGuard::Held held;
      ASSERT_TRUE(guard.track(*other));
      guard.forget();
    }
    EXPECT_EQ(tavolin::front_end::TemporaryFileGuard::console_event(event), FALSE);
    EXPECT_EQ(entries(temporary.path()), std::set<std::string>{"forgotten"});
  }
}

// A process ended from outside while its temporary file holds the new bytes (taskkill /F, TerminateProcess):
// no handler of ours runs, and Windows itself deletes the file, since it was to be deleted on close. The test
// runs itself again as that process.
TEST(PendingFile, AProcessKilledBeforeTheSwapLeavesNothing) {
  if (const char* folder = std::getenv("TAVOLIN_TEST_KILLED_IN")) {
    auto target = tavolin::front_end::resolve_target(std::string(folder) + "\\export.json");
    if (!target) std::exit(2);
    auto pending = tavolin::front_end::write_pending(*target.value(), std::string(1 << 20, 'x'), false);
    if (!pending) std::exit(3);
    ::TerminateProcess(::GetCurrentProcess(), 9);
  }
  TemporaryFolder temporary;
  ASSERT_TRUE(::SetEnvironmentVariableW(L"TAVOLIN_TEST_KILLED_IN",
                                        tavolin::wide_from_utf8(temporary.path())->c_str()));
  std::wstring program(32768, L'\0');
  program.resize(::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
  std::wstring command =
      L"\"" + program + L"\" --gtest_filter=PendingFile.AProcessKilledBeforeTheSwapLeavesNothing";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
  ::SetEnvironmentVariableW(L"TAVOLIN_TEST_KILLED_IN", nullptr);
  ASSERT_EQ(::WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  EXPECT_EQ(status, 9u) << "the process did not get as far as its pending file";
  EXPECT_EQ(entries(temporary.path()), std::set<std::string>{});
}

}  // namespace
