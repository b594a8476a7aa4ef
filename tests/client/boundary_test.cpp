// The library's C interface itself: arguments that do not decode end in an internal failure naming the
// argument, and the library goes on working afterwards.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/wire/wire.h"
#include "tavolin_core.h"

namespace {

using tavolin::wire::Encoder;

// The result only points into encoded, so the string has to outlive the call that reads it. A
// temporary passed straight into a call, such as bytes_of(Encoder().u32(9).take()), lasts until
// that full expression ends, which is long enough.
TavolinCoreBytes bytes_of(const std::string& encoded) {
  return {reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size()};
}

// Copies by length, not up to a NUL, so zero bytes inside an encoded value survive and the copy
// stays valid once the buffer is freed.
std::string text_of(TavolinCoreBuffer buffer) {
  return {reinterpret_cast<const char*>(buffer.data), static_cast<std::size_t>(buffer.length)};
}

struct Outcome {
  int code;
  std::string result;
  std::string error;
};

// Runs one call with a zeroed status, so that a call which leaves the error untouched still yields
// an empty one. Both buffers are copied into strings before either is freed, and each is freed
// once, whatever the code says.
template <class Call>
Outcome outcome_of(Call&& call) {
  TavolinCoreStatus status{};
  const TavolinCoreBuffer result = call(&status);
  Outcome outcome{status.code, text_of(result), text_of(status.error)};
  tavolin_core_buffer_free(result);
  tavolin_core_buffer_free(status.error);
  return outcome;
}

TEST(Boundary, UndecodableArgumentsAreInternalFailuresNamingTheArgument) {
  // A list is its count followed by its elements; here one tab with id 1, memory 2 and last use 3.
  const std::string one_tab = Encoder().u32(1).u64(1).u64(2).u64(3).take();
  struct Row {
    const char* name;
    std::string tabs;
    const char* message;
  };
  // The second row announces two tabs but holds one, the third loses the final byte of its last
  // number, and the fourth decodes fully with one byte to spare, which is refused as well.
  const Row rows[] = {
      {"empty buffer", "", "Failed to convert arg 'tabs': value is shorter than announced"},
      {"count beyond the elements", Encoder().u32(2).u64(1).u64(2).u64(3).take(),
       "Failed to convert arg 'tabs': value is shorter than announced"},
      {"element cut short", one_tab.substr(0, one_tab.size() - 1),
       "Failed to convert arg 'tabs': value is shorter than announced"},
      {"byte left over", one_tab + "x", "Failed to convert arg 'tabs': bytes left over after the value"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome failed = outcome_of(
        [&](TavolinCoreStatus* s) { return tavolin_core_select_tabs_to_rest(bytes_of(row.tabs), 0, s); });
    EXPECT_EQ(failed.code, TAVOLIN_CORE_INTERNAL_FAILURE);
    EXPECT_EQ(failed.error, row.message);
    EXPECT_EQ(failed.result, "");
  }

  // The number 9 is read as the length of a text that has no bytes after it. The message names
  // 'input' here, so the argument's name follows the operation.
  const Outcome input_failed = outcome_of([&](TavolinCoreStatus* s) {
    return tavolin_core_resolve_address(bytes_of(Encoder().u32(9).take()), s);
  });
  EXPECT_EQ(input_failed.code, TAVOLIN_CORE_INTERNAL_FAILURE);
  EXPECT_EQ(input_failed.error, "Failed to convert arg 'input': value is shorter than announced");

  // After the failures the library answers normally.
  const Outcome works = outcome_of(
      [&](TavolinCoreStatus* s) { return tavolin_core_select_tabs_to_rest(bytes_of(one_tab), 0, s); });
  // The tab's memory of 2 is over the limit of 0, so its id comes back as a list of one: count 1,
  // then id 1.
  EXPECT_EQ(works.code, TAVOLIN_CORE_SUCCESS);
  EXPECT_EQ(works.result, Encoder().u32(1).u64(1).take());
}

TEST(Boundary, ResultsAndDeclaredErrorsAreEncodedValues) {
  const Outcome version = outcome_of([](TavolinCoreStatus* s) { return tavolin_core_core_version(s); });
  EXPECT_EQ(version.code, TAVOLIN_CORE_SUCCESS);
  EXPECT_EQ(version.result, Encoder().text("0.1.0").take());

  const std::string folder = Encoder().text("/nonexistent/arc").take();
  const Outcome missing =
      outcome_of([&](TavolinCoreStatus* s) { return tavolin_core_read_arc_folder(bytes_of(folder), s); });
  // A declared error is encoded, unlike the plain message of an internal failure. Case 1 carries
  // nothing, so its number is the whole value.
  EXPECT_EQ(missing.code, TAVOLIN_CORE_DECLARED_ERROR);
  EXPECT_EQ(missing.error, Encoder().u32(1).take());

  // The explicit length of 6 keeps the NUL and the x after it; without it the view would end at
  // "/tmp". The argument itself decodes, so the refusal arrives as declared error case 2 with a
  // reason, not as an internal failure.
  const std::string with_nul = Encoder().text(std::string_view("/tmp\0x", 6)).take();
  const Outcome nul =
      outcome_of([&](TavolinCoreStatus* s) { return tavolin_core_read_arc_folder(bytes_of(with_nul), s); });
  EXPECT_EQ(nul.code, TAVOLIN_CORE_DECLARED_ERROR);
  EXPECT_EQ(nul.error, Encoder().u32(2).text("invalid input parameter").take());

  const std::string typed = Encoder().text("example.com").take();
  const Outcome address =
      outcome_of([&](TavolinCoreStatus* s) { return tavolin_core_resolve_address(bytes_of(typed), s); });
  EXPECT_EQ(address.result, Encoder().u32(1).text("https://example.com").take());
}

}  // namespace
