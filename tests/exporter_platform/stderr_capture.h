/*
 * Points the process's standard-error descriptor at an unlinked temporary file, then puts the
 * saved one back in `finish()` or, failing that, in the destructor.
 */
#pragma once
// Everything written to the process's standard error between construction and `finish()`, read back as bytes.

#include <stdlib.h>
#include <unistd.h>

#include <QByteArray>
#include <cstdio>

namespace tavolin::exporter::test_support {

class StderrCapture {
 public:
  StderrCapture() {
    char pattern[] = "/tmp/tavolin-stderr-XXXXXX";
    file_ = ::mkstemp(pattern);
    ::unlink(pattern);
    // Text buffered before the capture must go to the old target, or it would land in the file.
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(file_, STDERR_FILENO);
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  ~StderrCapture() {
    restore();
    ::close(file_);
  }

  QByteArray finish() {
    restore();
    QByteArray captured;
    char buffer[4096];
    ::lseek(file_, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(file_, buffer, sizeof buffer)) > 0;) captured.append(buffer, n);
    return captured;
  }

 private:
  void restore() {
    // Makes a second call harmless: the destructor restores again after `finish()`.
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }

  int file_ = -1;
  int saved_ = -1;
};

}  // namespace tavolin::exporter::test_support
