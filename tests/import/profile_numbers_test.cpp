// Profile numbers: 0 for the default profile in either of Arc's spellings, then 1, 2, … in order of first
// appearance, with profiles compared as JSON values (member order ignored, 1 and 1.0 apart).

#include "core/import/profile_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "core/json/reader.h"
#include "core/json/value.h"

namespace tavolin::import::profiles {
namespace {

// A profile as written in Arc's document; the empty text stands for a space without a profile member.
std::optional<json::Value> profile(std::string_view text, std::pmr::memory_resource& arena) {
  if (text.empty()) return std::nullopt;
  json::Reader reader(text, arena);
  json::Value value;
  EXPECT_TRUE(reader.value(value) && reader.end()) << "not a JSON value: " << text;
  return value;
}

struct Numbering {
  const char* name;
  std::vector<std::string_view> profiles;  // in the order they are met
  std::vector<std::uint32_t> numbers;
  std::size_t known;  // distinct named profiles numbered by the end

  friend std::ostream& operator<<(std::ostream& os, const Numbering& row) { return os << row.name; }
};

class Numbers : public ::testing::TestWithParam<Numbering> {};

TEST_P(Numbers, InOrderOfFirstAppearance) {
  const Numbering& row = GetParam();
  std::pmr::monotonic_buffer_resource arena;
  ProfileNumbers numbers;
  std::vector<std::uint32_t> given;
  for (const std::string_view text : row.profiles) given.push_back(numbers.number(profile(text, arena)));
  EXPECT_EQ(given, row.numbers);
  // How many profiles the numbering remembers shows in the number a profile not met before takes next.
  EXPECT_EQ(numbers.number(profile(R"({"name": "not in any row"})", arena)), row.known + 1);
}

const std::vector<Numbering> numberings = {
    {"absent_and_null_are_the_default", {"", "null"}, {0, 0}, 0},
    {"default_true", {R"({"default": true})"}, {0}, 0},
    {"default_empty_object", {R"({"default": {}})"}, {0}, 0},
    {"default_object_with_members", {R"({"default": {"x": 1}})"}, {0}, 0},
    {"default_beside_other_members", {R"({"name": "n", "default": true})"}, {0}, 0},
    {"default_false_is_named", {R"({"default": false})", R"({"default": false})"}, {1, 1}, 1},
    {"other_default_values_are_named",
     {R"({"default": 1})", R"({"default": "true"})", R"({"default": []})", R"({"default": null})"},
     {1, 2, 3, 4},
     4},
    {"default_nested_deeper_is_named", {R"({"custom": {"default": true}})"}, {1}, 1},
    {"bare_values_are_named", {"true", R"("default")", "[]", "{}"}, {1, 2, 3, 4}, 4},
    {"the_default_takes_no_number",
     {R"({"default": {}})", R"({"name": "A"})", R"({"default": true})"},
     {0, 1, 0},
     1},
    {"first_appearance_order",
     {R"({"name": "A"})", R"({"name": "B"})", R"({"name": "A"})", R"({"name": "C"})", R"({"name": "B"})"},
     {1, 2, 1, 3, 2},
     3},
    {"member_order_ignored",
     {R"({"custom": {"_0": {"machineID": "m", "directoryBasename": "Profile 1"}}})",
      R"({"custom": {"_0": {"directoryBasename": "Profile 1", "machineID": "m"}}})"},
     {1, 1},
     1},
    {"one_and_one_point_zero_differ", {"1", "1.0", "1", "1.0"}, {1, 2, 1, 2}, 2},
    {"minus_zero_is_the_integer_zero", {"0", "-0", "0.0"}, {1, 1, 2}, 2},
    {"minus_zero_point_zero_is_a_fraction", {"-0", "-0.0", "0.0", "0"}, {1, 2, 2, 1}, 2},
    {"number_and_text_differ", {"1", R"("1")"}, {1, 2}, 2},
    {"array_order_matters", {"[1, 2]", "[2, 1]", "[1, 2]"}, {1, 2, 1}, 2},
    {"repeated_key_keeps_the_last", {R"({"a": 1, "a": 2})", R"({"a": 2})", R"({"a": 1})"}, {1, 1, 2}, 2},
};
INSTANTIATE_TEST_SUITE_P(Profiles, Numbers, ::testing::ValuesIn(numberings),
                         [](const ::testing::TestParamInfo<Numbering>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace tavolin::import::profiles
