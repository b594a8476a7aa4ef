#include <cstring>
#include <iterator>

#include "core/front_end/temporary_file_guard.h"

namespace tavolin::front_end {

namespace {

// The handler runs on a thread of its own; the lock makes creating or renaming the file and telling the guard
// one step for it, and holds the end of the process off until the save is at such a step.
SRWLOCK lock = SRWLOCK_INIT;
wchar_t tracked[32768];
bool tracking = false;

}  // namespace

BOOL WINAPI TemporaryFileGuard::console_event(DWORD) {
  ::AcquireSRWLockExclusive(&lock);
  // The save holds the file open for deletion by others, so this takes the name away now or, where Windows
  // keeps it until the last handle is closed, as the process ends.
  if (tracking) ::DeleteFileW(tracked);
  tracking = false;
  ::ReleaseSRWLockExclusive(&lock);
  return FALSE;
}

TemporaryFileGuard::TemporaryFileGuard() {
  forget();
  ::SetConsoleCtrlHandler(console_event, TRUE);
}

TemporaryFileGuard::~TemporaryFileGuard() {
  ::SetConsoleCtrlHandler(console_event, FALSE);
  const Held held;
  forget();
}

TemporaryFileGuard::Held::Held() {
  ::AcquireSRWLockExclusive(&lock);
}

TemporaryFileGuard::Held::~Held() {
  ::ReleaseSRWLockExclusive(&lock);
}

bool TemporaryFileGuard::track(const NativePath& path) {
  if (path.size() >= std::size(tracked)) return false;
  std::memcpy(tracked, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
  tracking = true;
  return true;
}

void TemporaryFileGuard::forget() {
  tracking = false;
}

}  // namespace tavolin::front_end
