#pragma once
// While a save has a file of its own under a temporary name, an interruption removes that file before the
// process ends as it would have, so nothing is left beside the target. POSIX: SIGINT, SIGTERM and SIGHUP; the
// handler unlinks the file and the signal's previous action is taken, so the exit status stays the signal's
// (a signal the process ignores stays ignored). Windows: Ctrl-C, Ctrl-Break and closing the console; the
// handler deletes the file and the next handler (by default the end of the process) runs.
// One guard at a time, made and used by one thread.

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

namespace tavolin::front_end {

#ifdef _WIN32
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

class TemporaryFileGuard {
 public:
  TemporaryFileGuard();   // the handlers installed
  ~TemporaryFileGuard();  // the previous ones back
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

  // Holds interruptions off while it exists, so that a file is created, renamed or removed and the guard told
  // of it as one step: an interruption then sees the file either before or after, never half-way.
  class Held {
   public:
    Held();
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
#ifndef _WIN32
    sigset_t previous_mask_;
#endif
  };

  // The file an interruption removes, kept ready in a fixed buffer; false (nothing kept) if it does not fit.
  // Both are called while a Held exists.
  bool track(const NativePath& path);
  // No file to remove any more.
  void forget();

#ifdef _WIN32
  // The console-control handler, reachable for tests: it deletes the tracked file and lets the next handler
  // run.
  static BOOL WINAPI console_event(DWORD event);
#endif
};

}  // namespace tavolin::front_end
