#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "core/front_end/temporary_file_guard.h"

namespace tavolin::front_end {

namespace {

constexpr int guarded[] = {SIGINT, SIGTERM, SIGHUP};

// What the handler reads: only these, written while the guarded signals are blocked.
char tracked[4096];
volatile sig_atomic_t tracking = 0;
struct sigaction previous[std::size(guarded)];
bool installed[std::size(guarded)];

sigset_t guarded_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : guarded) sigaddset(&set, signal);
  return set;
}

// Only async-signal-safe calls. The signal raised again stays pending (it is blocked while its handler runs)
// and meets the previous action once the handler returns: by default the end of the process, by that signal.
void on_signal(int signal) {
  const int saved_errno = errno;
  if (tracking != 0) ::unlink(tracked);
  tracking = 0;
  for (std::size_t i = 0; i < std::size(guarded); ++i) {
    if (guarded[i] == signal && installed[i]) {
      ::sigaction(signal, &previous[i], nullptr);
      installed[i] = false;
    }
  }
  ::raise(signal);
  errno = saved_errno;
}

}  // namespace

TemporaryFileGuard::TemporaryFileGuard() {
  tracking = 0;
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_mask = guarded_set();
  for (std::size_t i = 0; i < std::size(guarded); ++i) {
    installed[i] = false;
    if (::sigaction(guarded[i], nullptr, &previous[i]) != 0) continue;
    // An ignored signal (nohup, a shell's background job) does not end the process: the save goes on.
    if (previous[i].sa_handler == SIG_IGN) continue;
    installed[i] = ::sigaction(guarded[i], &action, nullptr) == 0;
  }
}

TemporaryFileGuard::~TemporaryFileGuard() {
  const Held held;
  tracking = 0;
  for (std::size_t i = 0; i < std::size(guarded); ++i) {
    if (installed[i]) ::sigaction(guarded[i], &previous[i], nullptr);
    installed[i] = false;
  }
}

TemporaryFileGuard::Held::Held() {
  const sigset_t set = guarded_set();
  ::pthread_sigmask(SIG_BLOCK, &set, &previous_mask_);
}

TemporaryFileGuard::Held::~Held() {
  ::pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

bool TemporaryFileGuard::track(const NativePath& path) {
  tracking = 0;
  if (path.size() >= sizeof tracked) return false;
  std::memcpy(tracked, path.c_str(), path.size() + 1);
  tracking = 1;
  return true;
}

void TemporaryFileGuard::forget() {
  tracking = 0;
}

}  // namespace tavolin::front_end
