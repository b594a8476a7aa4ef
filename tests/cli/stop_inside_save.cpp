// Preloaded into tavolin-core by tavolin_core_interrupted_save_test: stops the process (SIGSTOP) at one step
// of a save, so the test can send its signal while the save is exactly there. TAVOLIN_TEST_STOP_AT names the
// step: "fsync" (the bytes written, before they are synced), "linkat" (just after the complete file got its
// temporary name) or "rename" (just before it is renamed over the target). TAVOLIN_TEST_NO_UNNAMED_FILES=1
// answers open(O_TMPFILE) and openat(O_TMPFILE) as a file system without unnamed files does.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

bool stops_at(const char* step) {
  const char* wanted = std::getenv("TAVOLIN_TEST_STOP_AT");
  return wanted != nullptr && std::strcmp(wanted, step) == 0;
}

template <class Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool refused_unnamed(int flags) {
  const char* refuse = std::getenv("TAVOLIN_TEST_NO_UNNAMED_FILES");
  if (refuse == nullptr || std::strcmp(refuse, "1") != 0 || (flags & O_TMPFILE) != O_TMPFILE) return false;
  errno = EOPNOTSUPP;
  return true;
}

int open_with(const char* name, const char* path, int flags, va_list rest) {
  const mode_t mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(rest, mode_t) : 0;
  if (refused_unnamed(flags)) return -1;
  return next<int (*)(const char*, int, ...)>(name)(path, flags, mode);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const int descriptor = open_with("open", path, flags, rest);
  va_end(rest);
  return descriptor;
}

int open64(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const int descriptor = open_with("open64", path, flags, rest);
  va_end(rest);
  return descriptor;
}

int openat(int folder, const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(rest, mode_t) : 0;
  va_end(rest);
  if (refused_unnamed(flags)) return -1;
  return next<int (*)(int, const char*, int, ...)>("openat")(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(rest, mode_t) : 0;
  va_end(rest);
  if (refused_unnamed(flags)) return -1;
  return next<int (*)(int, const char*, int, ...)>("openat64")(folder, path, flags, mode);
}

int fsync(int descriptor) {
  if (stops_at("fsync")) ::raise(SIGSTOP);
  return next<int (*)(int)>("fsync")(descriptor);
}

int linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) {
  const int linked = next<int (*)(int, const char*, int, const char*, int)>("linkat")(from_folder, from,
                                                                                      to_folder, to, flags);
  if (stops_at("linkat")) ::raise(SIGSTOP);
  return linked;
}

int renameat(int from_folder, const char* from, int to_folder, const char* to) {
  if (stops_at("rename")) ::raise(SIGSTOP);
  return next<int (*)(int, const char*, int, const char*)>("renameat")(from_folder, from, to_folder, to);
}

int rename(const char* from, const char* to) {
  if (stops_at("rename")) ::raise(SIGSTOP);
  return next<int (*)(const char*, const char*)>("rename")(from, to);
}

}  // extern "C"
