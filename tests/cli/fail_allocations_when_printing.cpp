// Preloaded into tavolin-core by tavolin_core_test: once the program has written to standard output, every
// allocation fails, as when memory runs out in the middle of printing. What it writes is passed on unchanged.

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" void* __libc_malloc(std::size_t size);

namespace {

std::atomic<bool> printing{false};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) ssize_t write(int descriptor, const void* bytes, std::size_t count) {
  if (descriptor == STDOUT_FILENO) printing = true;
  return ::syscall(SYS_write, descriptor, bytes, count);
}

__attribute__((visibility("default"))) void* malloc(std::size_t size) {
  if (printing) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}

}  // extern "C"
