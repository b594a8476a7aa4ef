// What a console is shown for the UTF-8 bytes written to it: every well-formed character, U+FFFD for every
// ill-formed sequence, and a sequence cut between two writes joined again.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console_text.h"

namespace {

using tavolin::cli::ConsoleTextBuffer;
using tavolin::cli::WriteFailure;

// "shown", or the failure's text.
std::string outcome(const tavolin::Result<void, WriteFailure>& written) {
  return written ? "shown" : "not shown: " + written.error().why;
}

// What a console would show, and each piece of text it was handed.
class RecordingConsole final : public tavolin::cli::ConsoleWriter {
 public:
  tavolin::Result<void, WriteFailure> write(std::u16string_view text) override {
    if (refuse) return WriteFailure{"refused"};
    pieces.emplace_back(text);
    shown += text;
    return {};
  }

  std::u16string shown;
  std::vector<std::u16string> pieces;
  bool refuse = false;
};

struct Row {
  const char* name;
  std::vector<std::string> writes;
  std::u16string shown;   // after the writes
  std::u16string at_end;  // what finish() adds
};

std::vector<Row> rows() {
  const std::string long_text = "a" + [] {
    std::string e;
    for (int i = 0; i < 10000; ++i) e += "\xC3\xA9";
    return e;
  }();
  return {
      {"ascii", {"C:\\plain\r\n"}, u"C:\\plain\r\n", u""},
      {"two-byte sequences",
       {"C:\\Gr\xC3\xBC\xC3\x9F"
        "e"},
       u"C:\\Gr\u00FC\u00DFe",
       u""},
      {"three- and four-byte sequences", {"\xE4\xBE\x8B \xF0\x9F\x8F\xA1"}, u"\u4F8B \U0001F3E1", u""},
      {"nothing written", {}, u"", u""},
      {"a sequence cut between two writes",
       {"Gr\xC3",
        "\xBC"
        "e"},
       u"Gr\u00FCe",
       u""},
      {"a four-byte sequence written a byte at a time", {"\xF0", "\x9F", "\x8F", "\xA1"}, u"\U0001F3E1", u""},
      {"a cut sequence and an empty write", {"\xE4\xBE", "", "\x8B"}, u"\u4F8B", u""},
      {"a lone continuation byte",
       {"a\x80"
        "b"},
       u"a\uFFFDb",
       u""},
      {"bytes that never start a sequence", {"\xC0\xC1\xF5\xFF"}, u"\uFFFD\uFFFD\uFFFD\uFFFD", u""},
      {"an overlong form", {"\xE0\x80\xAF"}, u"\uFFFD\uFFFD\uFFFD", u""},
      {"an encoded surrogate", {"\xED\xA0\x80"}, u"\uFFFD\uFFFD\uFFFD", u""},
      {"above U+10FFFF", {"\xF4\x90\x80\x80"}, u"\uFFFD\uFFFD\uFFFD\uFFFD", u""},
      {"a sequence cut short within a write", {"\xE4\xBEx"}, u"\uFFFDx", u""},
      {"a cut sequence ended by ASCII in the next write", {"\xF0\x9F", "\x8F", "z"}, u"\uFFFDz", u""},
      {"a cut sequence ended by a new one", {"\xC3", "\xC3\xBC"}, u"\uFFFD\u00FC", u""},
      {"a cut sequence ended by a byte out of range", {"\xE0", "\x80"}, u"\uFFFD\uFFFD", u""},
      {"a sequence still cut at the end", {"ab\xF0\x9F\x8F"}, u"ab", u"\uFFFD"},
      {"a lead byte alone at the end", {"ab", "\xE4"}, u"ab", u"\uFFFD"},
      {"a long text, decoded in slices", {long_text}, u"a" + std::u16string(10000, u'\u00E9'), u""},
  };
}

TEST(ConsoleTextBuffer, ShowsWhatTheBytesSay) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.name);
    RecordingConsole console;
    ConsoleTextBuffer buffer(console);
    for (const std::string& write : row.writes) EXPECT_EQ(outcome(buffer.write_text(write)), "shown");
    EXPECT_EQ(console.shown, row.shown);
    EXPECT_EQ(outcome(buffer.finish()), "shown");
    EXPECT_EQ(console.shown, row.shown + row.at_end);
    // Finishing twice adds nothing.
    EXPECT_EQ(outcome(buffer.finish()), "shown");
    EXPECT_EQ(console.shown, row.shown + row.at_end);
  }
}

TEST(ConsoleTextBuffer, NeverHandsOnHalfASurrogatePair) {
  RecordingConsole console;
  ConsoleTextBuffer buffer(console);
  ASSERT_EQ(outcome(buffer.write_text("\xF0\x9F")), "shown");
  ASSERT_EQ(outcome(buffer.write_text("\x8F\xA1!")), "shown");
  EXPECT_EQ(console.pieces, (std::vector<std::u16string>{u"\U0001F3E1", u"!"}));
}

// The stream's own paths (a string, a character, a number), each flushed at once as std::cerr is: a flush
// between the two halves of a sequence does not cut it.
TEST(ConsoleTextBuffer, ServesAsAStreamsBuffer) {
  RecordingConsole console;
  ConsoleTextBuffer buffer(console);
  std::ostream stream(&buffer);
  stream << std::unitbuf << "Gr\xC3" << '\xBC'
         << "\xC3\x9F"
            "e "
         << 42 << std::flush << '\n';
  EXPECT_TRUE(stream.good());
  EXPECT_EQ(console.shown, u"Gr\u00FC\u00DFe 42\n");
}

TEST(ConsoleTextBuffer, PassesOnTheConsolesRefusal) {
  RecordingConsole console;
  console.refuse = true;
  ConsoleTextBuffer buffer(console);
  EXPECT_EQ(outcome(buffer.write_text("export")), "not shown: refused");
  std::ostream stream(&buffer);
  stream << "summary\n";
  EXPECT_TRUE(stream.bad());
  stream.clear();
  stream << 'x';
  EXPECT_TRUE(stream.bad());
}

}  // namespace
