#pragma once
// UTF-8 text shown on a console that takes UTF-16, as Windows' does: a stream buffer that decodes what is
// written to it and hands the text on to a writer. Nothing in it is Windows' own, so it is tested on every
// platform; console_stream.h puts it in front of a real console.

#include <streambuf>
#include <string>
#include <string_view>

#include "core/front_end/write_failure.h"
#include "core/support/result.h"

namespace tavolin::cli {

using tavolin::front_end::WriteFailure;

// Where the decoded text goes: a console, or a test's record of what one would show.
class ConsoleWriter {
 public:
  virtual ~ConsoleWriter() = default;
  // Shows all of the text.
  virtual tavolin::Result<void, WriteFailure> write(std::u16string_view text) = 0;
};

// Decodes the UTF-8 written to it and hands the text to the writer within the same write: it holds back only
// the start of a sequence cut between two writes, until its end comes. Every ill-formed sequence (the longest
// start of one that could have been well-formed, or else one byte) is shown as U+FFFD, never left out.
class ConsoleTextBuffer : public std::streambuf {
 public:
  explicit ConsoleTextBuffer(ConsoleWriter& writer) : writer_(writer) {}

  // Shows the bytes as text; fails as the writer does.
  tavolin::Result<void, WriteFailure> write_text(std::string_view bytes);
  // The output's end: a sequence still cut short is shown as U+FFFD.
  tavolin::Result<void, WriteFailure> finish();

 protected:
  int_type overflow(int_type byte) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;

 private:
  ConsoleWriter& writer_;
  std::string cut_;  // the start of a sequence whose end has not been written yet, at most 3 bytes
};

}  // namespace tavolin::cli
