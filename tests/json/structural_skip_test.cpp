// The structural skip against the byte-by-byte reader: where it accepts, the reader accepts and ends at the
// same byte; it refuses every fault; and a reader that uses it reports exactly what the byte-by-byte reader
// reports, fault and place, on the same bytes.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/reader.h"
#include "core/json/structural_skip.h"
#include "tests/support/seeded_random.h"

namespace tavolin::json {
namespace {

using namespace std::string_literals;

// Where the byte-by-byte reader's skip of the value at the start of `bytes` ends, or nullopt when it refuses.
std::optional<std::size_t> byte_skip_end(std::string_view bytes) {
  std::pmr::monotonic_buffer_resource arena;
  Reader reader(bytes, arena);
  reader.skip_byte_by_byte();
  if (!reader.skip()) return std::nullopt;
  return reader.position();
}

std::optional<std::size_t> structural_end(std::string_view bytes, std::size_t depth = 0) {
  const char* const after =
      structural_skip(bytes.data(), bytes.data() + bytes.size(), depth, Reader::max_depth);
  if (after == nullptr) return std::nullopt;
  return static_cast<std::size_t>(after - bytes.data());
}

// The whole document skipped by a reader with and without the structural skip: the same verdict, and the same
// place and failure.
void expect_same_reading(std::string_view bytes) {
  std::pmr::monotonic_buffer_resource arena;
  Reader structural(bytes, arena);
  Reader byte_by_byte(bytes, arena);
  byte_by_byte.skip_byte_by_byte();
  const bool structural_ok = structural.skip() && structural.end();
  const bool byte_ok = byte_by_byte.skip() && byte_by_byte.end();
  ASSERT_EQ(structural_ok, byte_ok);
  if (structural_ok) {
    EXPECT_EQ(structural.position(), byte_by_byte.position());
  } else {
    EXPECT_EQ(structural.failure(), byte_by_byte.failure());
  }
}

std::string nested(std::size_t levels, std::string_view inside = "") {
  return std::string(levels, '[') + std::string(inside) + std::string(levels, ']');
}

// `shift` spaces after the opening bracket.
std::string shifted(const std::string& container, std::size_t shift) {
  return container.substr(0, 1) + std::string(shift, ' ') + container.substr(1);
}

const std::vector<std::string> well_formed = {
    "[]",
    "{}",
    "[ ]",
    "{ \t\r\n}",
    R"([1, -0, 0.5, -12.75e+3, 4E-2, 10, true, false, null])",
    R"({"a" : 1, "b":[{}], "c" : {"d" : [null, "e"]}})",
    R"(["\"", "\\", "\/", "\b\f\n\r\t", "\u00e9\uD83D\uDE00", "\uDE00 alone", "\\\"", "\\\\\\"])",
    "[\"\xff\xfe not UTF-8 \xc3\"]",
    R"(["} ] , : [ {", "\\", {"\"": "]"}])",
    "[1]   trailing bytes after the container are not its own",
    nested(127),
    nested(60, R"({"deep" : [1, {"deeper" : "x"}]})"),
};

TEST(StructuralSkip, AcceptsWellFormedContainersAndEndsWhereTheReaderEnds) {
  for (const std::string& container : well_formed) {
    // Blocks start at the opening bracket: spaces after it move every token and escape across a block edge.
    for (std::size_t shift = 0; shift < 70; ++shift) {
      const std::string bytes = shifted(container, shift);
      SCOPED_TRACE(bytes);
      ASSERT_TRUE(byte_skip_end(bytes).has_value());
      ASSERT_EQ(structural_end(bytes), byte_skip_end(bytes));
    }
  }
}

TEST(StructuralSkip, RefusesEveryFault) {
  const std::vector<std::string> faulty = {
      "[",
      "[1",
      "[1,]",
      "[,1]",
      "[1 2]",
      "{\"a\"}",
      "{\"a\":}",
      "{\"a\" 1}",
      "{,}",
      "{\"a\":1,}",
      "{1:2}",
      "[}",
      "{]",
      "[\"a\nb\"]",
      "[\"a\x01\"]",
      R"(["\x"])",
      R"(["\u12G4"])",
      R"(["\u12"])",
      "[\"unterminated]",
      R"(["\"])",
      "[01]",
      "[1.]",
      "[.5]",
      "[1e]",
      "[1e+]",
      "[-]",
      "[+1]",
      "[tru]",
      "[nulll]",
      "[True]",
      "[word]",
      "[1true]",
      "[\"a\"1]",
      "[1\"a\"]",
      "[\\]",
      "[\"a\" \\ ]",
      "[\x01]",
      "[\x0c]",
      "[\x1a]",
      nested(128),
      "{\"a\":[1,2}",
  };
  for (const std::string& container : faulty) {
    for (std::size_t shift = 0; shift < 70; ++shift) {
      const std::string bytes = shifted(container, shift);
      SCOPED_TRACE(bytes);
      ASSERT_FALSE(byte_skip_end(bytes).has_value());
      EXPECT_EQ(structural_end(bytes), std::nullopt);
      expect_same_reading(bytes);
    }
  }
}

TEST(StructuralSkip, CountsTheLevelsAroundIt) {
  const std::string three = nested(3);
  EXPECT_EQ(structural_end(three, Reader::max_depth - 3), three.size());
  EXPECT_EQ(structural_end(three, Reader::max_depth - 2), std::nullopt);
  EXPECT_EQ(structural_end("[]", Reader::max_depth), std::nullopt);
}

std::string fixture(const std::string& folder) {
  std::ifstream in(std::string(TAVOLIN_FIXTURES) + "/" + folder + "/StorableSidebar.json", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Seeded changes to real documents: inserted, removed and replaced bytes, most of all the ones the grammar
// turns on.
TEST(StructuralSkip, ChangedRealDocumentsReadAsByteByByte) {
  const std::string interesting = "{}[],:\"\\ \n\t0123456789.eE+-tfnu/\x01\xff";
  tavolin::SeededRandom random(2026);
  for (const std::string folder : {"arc-home-profiles", "arc-multi-profile"}) {
    const std::string document = fixture(folder);
    ASSERT_FALSE(document.empty()) << folder;
    ASSERT_EQ(structural_end(document), byte_skip_end(document)) << folder;
    ASSERT_TRUE(structural_end(document).has_value()) << folder;
    for (int round = 0; round < 400; ++round) {
      std::string changed = document;
      for (std::size_t k = 1 + random.below(3); k > 0; --k) {
        const std::size_t at = random.below(changed.size());
        const char byte = interesting[random.below(interesting.size())];
        switch (random.below(3)) {
          case 0:
            changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(at), byte);
            break;
          case 1:
            changed.erase(at, 1);
            break;
          default:
            changed[at] = byte;
        }
      }
      SCOPED_TRACE(folder + " round " + std::to_string(round));
      expect_same_reading(changed);
      // And every container the change may touch, on its own.
      for (std::size_t open = changed.find_first_of("[{"); open != std::string::npos && open < 4000;
           open = changed.find_first_of("[{", open + 1 + random.below(200))) {
        const std::string_view from(changed.data() + open, changed.size() - open);
        const auto structural = structural_end(from);
        if (structural) {
          ASSERT_EQ(structural, byte_skip_end(from)) << "container at " << open;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tavolin::json
