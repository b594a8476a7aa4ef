// The reader's scan loops: every instruction set this processor runs, and the entry points the reader calls,
// give the scalar loops' answers on the same bytes, and read nothing outside the range they are given (each
// input sits at the very end of a heap block of its own, so AddressSanitizer sees a read past it).

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

#include "core/json/scan.h"
#include "core/json/well_formed_utf8.h"
#include "tests/support/scan_entry_points.h"
#include "tests/support/seeded_random.h"

namespace tavolin::json {
namespace {

using namespace std::string_literals;

// The sets under test: each available one, and the entry points (first block inline, the rest dispatched).
std::vector<ScanSet> sets_under_test() {
  std::vector<ScanSet> sets(available_scans().begin(), available_scans().end());
  sets.push_back(entry_point_scans());
  return sets;
}

const ScanSet& scalar() {
  return available_scans().front();
}

// A copy of the bytes ending exactly where its heap block ends, starting `shift` bytes into the block so that
// the start's alignment varies.
class Placed {
 public:
  Placed(std::string_view bytes, std::size_t shift)
      : block_(std::make_unique<char[]>(shift + bytes.size())),
        begin_(block_.get() + shift),
        size_(bytes.size()) {
    if (!bytes.empty()) std::memcpy(begin_, bytes.data(), bytes.size());
  }
  const char* begin() const { return begin_; }
  const char* end() const { return begin_ + size_; }
  std::string_view view() const { return {begin_, size_}; }

 private:
  std::unique_ptr<char[]> block_;
  char* begin_;
  std::size_t size_;
};

// The three loops that stop at a byte, as offsets from the start of their range.
enum class Loop { string_special, whitespace_end, non_ascii };

const char* loop_name(Loop loop) {
  switch (loop) {
    case Loop::string_special:
      return "first_string_special";
    case Loop::whitespace_end:
      return "whitespace_end";
    case Loop::non_ascii:
      return "first_non_ascii";
  }
  return "?";
}

std::size_t run(const ScanSet& set, Loop loop, const char* p, const char* end) {
  const auto offset = [&](const char* at) { return static_cast<std::size_t>(at - p); };
  switch (loop) {
    case Loop::string_special:
      return offset(set.first_string_special(p, end));
    case Loop::whitespace_end:
      return offset(set.whitespace_end(p, end));
    case Loop::non_ascii:
      return offset(set.first_non_ascii(p, end));
  }
  return SIZE_MAX;
}

// Which bytes stop each loop, by the JSON grammar: a string's plain run ends at a quote, a backslash or a
// control byte; whitespace is space, tab, line feed and carriage return; ASCII ends at 0x80.
bool stops(Loop loop, unsigned char c) {
  switch (loop) {
    case Loop::string_special:
      return c == '"' || c == '\\' || c <= 0x1F;
    case Loop::whitespace_end:
      return !(c == ' ' || c == '\t' || c == '\n' || c == '\r');
    case Loop::non_ascii:
      return c >= 0x80;
  }
  return false;
}

struct LoopBytes {
  Loop loop;
  std::string fillers;   // bytes the loop passes over, mixed in a run
  std::string stoppers;  // bytes it stops at, with the neighbours of each edge of the set
};

const LoopBytes loop_bytes[] = {
    {Loop::string_special, "a \x7F\x80\xFF/!#[]~\x21\x5B\x5D\x20"s, "\"\\\x00\x1F\x01\n\t"s},
    {Loop::whitespace_end, " \n\r\t"s,
     // Bytes sharing the low four bits of a whitespace byte, bytes next to one, and bytes above 0x7F.
     "a\x00\x0B\x0C\x08\x0E\x1F\x21\x30\x19\x29\x2A\x2D\x1A\x1D\x80\x89\x8A\x8D\xA0\xFF{\"/"s},
    {Loop::non_ascii, "a \x00\x7F\"\\\x01"s, "\x80\xBF\xC3\xE2\xF0\xFF"s},
};

// A run of `length` bytes cycling through the fillers, so that every filler stands next to every hit offset.
std::string run_of(std::string_view fillers, std::size_t length) {
  std::string bytes(length, ' ');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = fillers[(i * 7 + i / 5) % fillers.size()];
  return bytes;
}

TEST(Scan, StopsAtEachOffsetAroundTheBlockEdges) {
  const auto sets = sets_under_test();
  for (const LoopBytes& row : loop_bytes) {
    for (std::size_t at = 0; at <= 70; ++at) {
      for (const std::size_t after : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 64u}) {
        for (const char stopper : row.stoppers) {
          std::string bytes = run_of(row.fillers, at + 1 + after);
          bytes[at] = stopper;
          for (std::size_t shift = 0; shift < 4; ++shift) {
            const Placed placed(bytes, shift);
            for (const ScanSet& set : sets) {
              SCOPED_TRACE(std::string(set.name) + " " + loop_name(row.loop) + " stopper " +
                           std::to_string(static_cast<unsigned char>(stopper)) + " shift " +
                           std::to_string(shift));
              ASSERT_EQ(run(set, row.loop, placed.begin(), placed.end()), at) << "length " << bytes.size();
            }
          }
        }
      }
    }
  }
}

TEST(Scan, RunsWithoutAStopEndAtTheEnd) {
  const auto sets = sets_under_test();
  for (const LoopBytes& row : loop_bytes) {
    for (std::size_t length = 0; length <= 140; ++length) {
      const std::string bytes = run_of(row.fillers, length);
      for (std::size_t shift = 0; shift < 4; ++shift) {
        const Placed placed(bytes, shift);
        for (const ScanSet& set : sets) {
          SCOPED_TRACE(std::string(set.name) + " " + loop_name(row.loop) + " shift " + std::to_string(shift));
          ASSERT_EQ(run(set, row.loop, placed.begin(), placed.end()), length);
        }
      }
    }
  }
}

TEST(Scan, EveryByteValueStopsOrNotByTheGrammar) {
  const auto sets = sets_under_test();
  for (const LoopBytes& row : loop_bytes) {
    for (unsigned value = 0; value < 256; ++value) {
      const auto c = static_cast<unsigned char>(value);
      for (const std::size_t at : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 47u, 63u, 64u}) {
        std::string bytes = run_of(row.fillers, 80);
        bytes[at] = static_cast<char>(c);
        const Placed placed(bytes, 0);
        for (const ScanSet& set : sets) {
          SCOPED_TRACE(std::string(set.name) + " " + loop_name(row.loop) + " byte " + std::to_string(value) +
                       " at " + std::to_string(at));
          ASSERT_EQ(run(set, row.loop, placed.begin(), placed.end()), stops(row.loop, c) ? at : bytes.size());
        }
      }
    }
  }
}

TEST(Scan, HandPickedRuns) {
  struct Row {
    const char* name;
    Loop loop;
    std::string bytes;
    std::size_t expected;
  };
  const Row rows[] = {
      {"empty string run", Loop::string_special, "", 0},
      {"empty whitespace run", Loop::whitespace_end, "", 0},
      {"empty ASCII run", Loop::non_ascii, "", 0},
      {"backslash then quote", Loop::string_special, "abc\\\"def", 3},
      {"quote then backslash", Loop::string_special, "abc\"\\def", 3},
      {"escaped slashes of an address", Loop::string_special, "https:\\/\\/example.com\\/a", 6},
      {"quote after 16 plain bytes", Loop::string_special, std::string(16, 'x') + "\"" + std::string(20, 'y'),
       16},
      {"backslash as byte 32", Loop::string_special, std::string(32, 'x') + "\\\"", 32},
      {"0x1F stops, 0x20 and 0x7F do not", Loop::string_special, std::string(20, '\x7F') + " \x1F", 21},
      {"0x80 and 0xFF are plain in a string", Loop::string_special, std::string(40, '\x80') + "\xFF\"", 41},
      {"line feed, tabs and indentation", Loop::whitespace_end, "\n\t\t    \r\n          }", 19},
      {"vertical tab is not JSON whitespace", Loop::whitespace_end, "  \x0B", 2},
      {"form feed is not JSON whitespace", Loop::whitespace_end, std::string(33, ' ') + "\x0C", 33},
      {"NUL after a long indentation", Loop::whitespace_end, "\n" + std::string(40, ' ') + '\0', 41},
      {"0x7F is ASCII", Loop::non_ascii, std::string(17, '\x7F') + "\x80", 17},
      {"a character of two bytes after 31 ASCII", Loop::non_ascii, std::string(31, 'a') + "\xC3\xA9", 31},
  };
  const auto sets = sets_under_test();
  for (const Row& row : rows) {
    const Placed placed(row.bytes, 0);
    for (const ScanSet& set : sets) {
      SCOPED_TRACE(std::string(set.name) + ": " + row.name);
      EXPECT_EQ(run(set, row.loop, placed.begin(), placed.end()), row.expected);
    }
  }
  // A range with no bytes at all, as an empty view gives it.
  for (const ScanSet& set : sets) {
    SCOPED_TRACE(set.name);
    EXPECT_EQ(set.first_string_special(nullptr, nullptr), nullptr);
    EXPECT_EQ(set.whitespace_end(nullptr, nullptr), nullptr);
    EXPECT_EQ(set.first_non_ascii(nullptr, nullptr), nullptr);
    EXPECT_EQ(set.first_invalid_utf8(std::string_view()), 0u);
  }
}

// Every loop from every start that follows a stop, so each buffer is scanned to its end.
void expect_same_walks(const ScanSet& set, std::string_view bytes, std::size_t shift) {
  const Placed placed(bytes, shift);
  for (const Loop loop : {Loop::string_special, Loop::whitespace_end, Loop::non_ascii}) {
    for (const char* p = placed.begin(); p < placed.end();) {
      const std::size_t expected = run(scalar(), loop, p, placed.end());
      const std::size_t actual = run(set, loop, p, placed.end());
      ASSERT_EQ(actual, expected) << set.name << " " << loop_name(loop) << " from " << (p - placed.begin())
                                  << " shift " << shift;
      p += expected + 1;
    }
  }
  for (std::size_t from = 0; from < bytes.size(); ++from) {
    const std::string_view text = placed.view().substr(from);
    ASSERT_EQ(set.first_invalid_utf8(text), scalar().first_invalid_utf8(text))
        << set.name << " first_invalid_utf8 from " << from << " shift " << shift;
  }
}

TEST(Scan, SeededBuffersGiveTheScalarAnswers) {
  struct Kind {
    const char* name;
    std::size_t rare_in_64;  // how many of every 64 bytes are random bytes; the rest are `common`
    std::string common;
  };
  const Kind kinds[] = {
      {"random bytes", 64, "a"},
      {"mostly ASCII", 1, "abcdefghijklmnopqrstuvwxyz0123456789 :/.-_"},
      {"mostly whitespace", 2, " \n\r\t    "},
      {"plain string text", 1, "abcdefghijklmnopqrstuvwxyz\x7F\x80\xBF\xC3\xA9"},
  };
  const auto sets = sets_under_test();
  tavolin::SeededRandom random(20240612);
  for (const Kind& kind : kinds) {
    for (int round = 0; round < 60; ++round) {
      std::string bytes(random.below(300), ' ');
      for (char& c : bytes) {
        c = random.below(64) < kind.rare_in_64 ? random.byte()
                                               : kind.common[random.below(kind.common.size())];
      }
      for (const ScanSet& set : sets) {
        SCOPED_TRACE(std::string(kind.name) + " round " + std::to_string(round));
        for (std::size_t shift = 0; shift < 4; ++shift) expect_same_walks(set, bytes, shift);
      }
    }
  }
}

// Well-formed UTF-8 of random characters of every length, ASCII most often.
std::string valid_text(tavolin::SeededRandom& random, std::size_t bytes_at_least) {
  static const char* const pieces[] = {"a",
                                       "Z",
                                       " ",
                                       "~",
                                       "\x7F",
                                       "\xC2\x80",
                                       "\xC3\xA9",
                                       "\xDF\xBF",
                                       "\xE0\xA0\x80",
                                       "\xE2\x82\xAC",
                                       "\xED\x9F\xBF",
                                       "\xEE\x80\x80",
                                       "\xEF\xBF\xBF",
                                       "\xF0\x90\x80\x80",
                                       "\xF0\x9F\x98\x80",
                                       "\xF3\xBF\xBF\xBF",
                                       "\xF4\x8F\xBF\xBF"};
  std::string text;
  while (text.size() < bytes_at_least) {
    text += random.below(3) == 0 ? pieces[random.below(std::size(pieces))] : pieces[random.below(4)];
  }
  return text;
}

TEST(Scan, OneCorruptByteAtEveryPlaceOfWellFormedText) {
  // Bytes that break a sequence where they stand: stray continuations, leads of every length, bytes never
  // used, and ASCII inside a sequence.
  const std::string corruptions = "\x80\xBF\xC0\xC1\xC2\xDF\xE0\xED\xEF\xF0\xF4\xF5\xF8\xFF\x00a"s;
  const auto sets = sets_under_test();
  tavolin::SeededRandom random(77);
  for (int round = 0; round < 6; ++round) {
    const std::string text = valid_text(random, 100 + random.below(60));
    for (const ScanSet& set : sets) {
      SCOPED_TRACE(std::string(set.name) + " round " + std::to_string(round));
      ASSERT_EQ(set.first_invalid_utf8(Placed(text, 0).view()), text.size());
      for (std::size_t at = 0; at < text.size(); ++at) {
        for (const char bad : corruptions) {
          std::string corrupt = text;
          corrupt[at] = bad;
          const Placed placed(corrupt, at % 4);
          ASSERT_EQ(set.first_invalid_utf8(placed.view()), scalar().first_invalid_utf8(placed.view()))
              << "byte " << static_cast<unsigned>(static_cast<unsigned char>(bad)) << " at " << at;
        }
        // The text cut here: a sequence cut short at the very end.
        const Placed cut(std::string_view(text).substr(0, at), 0);
        ASSERT_EQ(set.first_invalid_utf8(cut.view()), scalar().first_invalid_utf8(cut.view()))
            << "cut at " << at;
      }
    }
  }
}

TEST(Scan, IllFormedSequencesAreFoundAtTheirFirstByte) {
  struct Row {
    const char* name;
    std::string bytes;
    bool at_text_end;       // the sequence is only ill formed because the text ends after it
    std::size_t fault = 0;  // where in the bytes the first ill-formed sequence starts
  };
  const Row rows[] = {
      {"overlong three bytes, E0 80", "\xE0\x80\x80"s, false},
      {"overlong three bytes, E0 9F", "\xE0\x9F\xBF"s, false},
      {"surrogate ED A0", "\xED\xA0\x80"s, false},
      {"surrogate ED BF", "\xED\xBF\xBF"s, false},
      {"above U+10FFFF, F4 90", "\xF4\x90\x80\x80"s, false},
      {"above U+10FFFF, F4 BF", "\xF4\xBF\xBF\xBF"s, false},
      {"overlong four bytes, F0 80", "\xF0\x80\x80\x80"s, false},
      {"lead F5", "\xF5\x80\x80\x80"s, false},
      {"lead F8", "\xF8\x88\x80\x80\x80"s, false},
      {"byte FF", "\xFF"s, false},
      {"byte FE", "\xFE"s, false},
      {"overlong two bytes, C0", "\xC0\x80"s, false},
      {"overlong two bytes, C1", "\xC1\xBF"s, false},
      {"stray continuation", "\x80"s, false},
      {"two-byte lead before ASCII", "\xC3!"s, false},
      {"three-byte lead and one continuation before ASCII", "\xE2\x82 "s, false},
      {"four-byte lead and two continuations before a lead", "\xF0\x9F\x98\xC3\xA9"s, false},
      {"extra continuation after a whole sequence", "\xC3\xA9\x80"s, false, 2},
      {"two-byte lead at the end", "\xC3"s, true},
      {"three-byte sequence cut after two bytes", "\xE2\x82"s, true},
      {"four-byte sequence cut after three bytes", "\xF0\x9F\x98"s, true},
      {"four-byte lead at the end", "\xF4"s, true},
  };
  const auto sets = sets_under_test();
  tavolin::SeededRandom random(5);
  for (const Row& row : rows) {
    for (std::size_t at = 0; at <= 70; ++at) {
      // A well-formed prefix of exactly `at` bytes, whole sequences of mixed lengths.
      std::string prefix = valid_text(random, at + 8);
      while (prefix.size() > at) {
        std::size_t last = prefix.size() - 1;
        while ((static_cast<unsigned char>(prefix[last]) & 0xC0) == 0x80) --last;
        prefix.resize(last);
      }
      prefix.append(at - prefix.size(), 'a');
      const std::string tail = row.at_text_end ? "" : valid_text(random, 40);
      // The sequence ill formed, and with the text going on a well-formed one where the row allows it.
      const std::string bytes = prefix + row.bytes + tail;
      const Placed placed(bytes, at % 4);
      for (const ScanSet& set : sets) {
        SCOPED_TRACE(std::string(set.name) + ": " + row.name + " at " + std::to_string(at));
        ASSERT_EQ(set.first_invalid_utf8(placed.view()), at + row.fault);
      }
    }
  }
}

TEST(Scan, WellFormedTextAcrossEveryBlockEdgeIsAccepted) {
  const auto sets = sets_under_test();
  static const char* const characters[] = {"\xC2\x80",        "\xDF\xBF",     "\xE0\xA0\x80",
                                           "\xED\x9F\xBF",    "\xEF\xBF\xBF", "\xF0\x90\x80\x80",
                                           "\xF4\x8F\xBF\xBF"};
  for (const char* character : characters) {
    for (std::size_t at = 0; at <= 70; ++at) {
      const std::string bytes = std::string(at, 'a') + character + std::string(40, 'b') + character;
      const Placed placed(bytes, 0);
      for (const ScanSet& set : sets) {
        SCOPED_TRACE(std::string(set.name) + " at " + std::to_string(at));
        ASSERT_EQ(set.first_invalid_utf8(placed.view()), bytes.size());
      }
    }
  }
}

TEST(Scan, EveryBytePairAcrossABlockEdge) {
  const auto sets = sets_under_test();
  for (unsigned first = 0x80; first < 0x100; ++first) {
    for (unsigned second = 0; second < 0x100; ++second) {
      // The pair straddles the edge of 16-byte and of 32-byte blocks, followed by two continuation bytes so
      // that a lead of any length can be whole.
      for (const std::size_t edge : {16u, 32u}) {
        std::string bytes = std::string(edge - 1, 'a') + static_cast<char>(first) +
                            static_cast<char>(second) + "\x80\x80" + std::string(36, 'b');
        const Placed placed(bytes, 0);
        const std::size_t expected = scalar().first_invalid_utf8(placed.view());
        for (const ScanSet& set : sets) {
          ASSERT_EQ(set.first_invalid_utf8(placed.view()), expected)
              << set.name << " bytes " << std::hex << first << " " << second << " at " << std::dec
              << edge - 1;
        }
      }
    }
  }
}

TEST(Scan, TheSelectedSetIsOneOfTheAvailable) {
  const auto available = available_scans();
  ASSERT_FALSE(available.empty());
  EXPECT_EQ(available.front().name, "scalar");
  const ScanSet& selected = selected_scans();
  bool found = false;
  for (const ScanSet& set : available) found = found || &set == &selected;
  EXPECT_TRUE(found) << selected.name;
  for (std::size_t i = 0; i < available.size(); ++i) {
    for (std::size_t j = i + 1; j < available.size(); ++j) EXPECT_NE(available[i].name, available[j].name);
  }
#if defined(__x86_64__)
  // SSE2 is part of x86-64 itself.
  bool has_sse2 = false;
  for (const ScanSet& set : available) has_sse2 = has_sse2 || set.name == "sse2";
  EXPECT_TRUE(has_sse2);
#endif
}

// The set this processor should run, asked of the processor itself rather than through the core's choice:
// NEON on AArch64; on x86-64 AVX2 where the processor has it and the system saves its wide registers, else
// SSE2.
#if defined(__x86_64__)
__attribute__((target("xsave"))) bool system_saves_wide_registers() {
  // XCR0 bits 1 and 2: the system saves the SSE and the AVX state on a context switch.
  return (_xgetbv(0) & 0x6) == 0x6;
}
#endif

std::string widest_set_here() {
#if defined(__aarch64__)
  return "neon";
#elif defined(__x86_64__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return "sse2";
  if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0 || !system_saves_wide_registers()) return "sse2";
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return "sse2";
  return (ebx & bit_AVX2) != 0 ? "avx2" : "sse2";
#else
  return "scalar";
#endif
}

class ChosenScanSet : public testing::TestWithParam<std::string> {};

// Named for the set expected here, so the test list says which set this processor runs.
TEST_P(ChosenScanSet, IsTheWidestThisProcessorRuns) {
  EXPECT_EQ(selected_scans().name, GetParam());
  EXPECT_EQ(available_scans().back().name, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scan, ChosenScanSet, testing::Values(widest_set_here()),
                         [](const testing::TestParamInfo<std::string>& row) { return row.param; });

// Each byte value at each place of a block, among bytes of every class, and random blocks: every set
// classifies as the scalar loop does; the block sits at the end of its heap block.
TEST(Scan, BlockClassesMatchTheScalarOnes) {
  const std::string background = "\"\\ \n\r\t{}[]:,a0\x1f\x7f\x80\xff";
  std::vector<std::string> blocks;
  for (int value = 0; value < 256; ++value) {
    for (std::size_t at = 0; at < 64; ++at) {
      std::string block(64, ' ');
      for (std::size_t i = 0; i < 64; ++i)
        block[i] = background[(i * 7 + static_cast<std::size_t>(value)) % background.size()];
      block[at] = static_cast<char>(value);
      blocks.push_back(block);
    }
  }
  tavolin::SeededRandom random(64);
  for (int k = 0; k < 2000; ++k) {
    std::string block(64, ' ');
    for (char& c : block) c = random.byte();
    blocks.push_back(block);
  }
  for (const ScanSet& set : sets_under_test()) {
    for (const std::string& block : blocks) {
      const Placed placed(block, 0);
      const BlockClasses expected = scalar().classify_block(placed.begin());
      ASSERT_EQ(set.classify_block(placed.begin()), expected) << set.name;
    }
  }
}

// The scalar classes themselves, on one block written out.
TEST(Scan, ScalarBlockClassesMarkTheirBytes) {
  std::string block = "{\"a\\\"\": [1, true]}\t\r\n\x01";
  block.resize(64, 'x');
  const BlockClasses classes = scalar().classify_block(block.data());
  const auto bits = [](std::initializer_list<int> places) {
    std::uint64_t mask = 0;
    for (const int i : places) mask |= std::uint64_t{1} << i;
    return mask;
  };
  EXPECT_EQ(classes.quote, bits({1, 4, 5}));
  EXPECT_EQ(classes.backslash, bits({3}));
  EXPECT_EQ(classes.structural, bits({0, 6, 8, 10, 16, 17}));
  EXPECT_EQ(classes.whitespace, bits({7, 11, 18, 19, 20}));
  EXPECT_EQ(classes.control, bits({18, 19, 20, 21}));
}

}  // namespace
}  // namespace tavolin::json
