// The checked-in character tables against ICU at every code point: any difference, including one from a newer
// Unicode version in the host's ICU, fails here (regenerate with scripts/generate-character-tables.sh).

#include <unicode/uchar.h>
#include <unicode/uversion.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include "core/address/character_properties.h"

namespace tavolin::address {
namespace {

std::string icu_unicode_version() {
  UVersionInfo version;
  u_getUnicodeVersion(version);
  char text[U_MAX_VERSION_STRING_LENGTH];
  u_versionToString(version, text);
  return text;
}

bool icu_is_alphanumeric(UChar32 c) {
  const auto category = u_charType(c);
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) != 0 || category == U_DECIMAL_DIGIT_NUMBER ||
         category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

struct Property {
  const char* name;
  std::function<bool(CodePoint)> ours;
  std::function<bool(UChar32)> icu;
};

const Property properties[] = {
    {"White_Space", is_white_space, [](UChar32 c) { return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE) != 0; }},
    {"Alphabetic", is_alphabetic, [](UChar32 c) { return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) != 0; }},
    {"alphanumeric", is_alphanumeric, icu_is_alphanumeric},
};

TEST(CharacterProperties, TablesCarryTheUnicodeVersionOfIcu) {
  EXPECT_EQ(character_tables_unicode_version(), icu_unicode_version())
      << "the tables are from another Unicode version than the host's ICU: run "
         "scripts/generate-character-tables.sh";
}

TEST(CharacterProperties, AgreeWithIcuAtEveryCodePoint) {
  for (const Property& property : properties) {
    SCOPED_TRACE(property.name);
    std::size_t members = 0;
    std::size_t differences = 0;
    std::ostringstream first_differences;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
      const bool expected = property.icu(c);
      members += expected ? 1 : 0;
      if (property.ours(c) == expected) continue;
      if (++differences <= 10) first_differences << " U+" << std::hex << std::uppercase << c;
    }
    EXPECT_EQ(differences, 0u) << "first differences:" << first_differences.str();
    EXPECT_GT(members, 0u);  // the comparison saw the property at all
  }
}

// An ill-formed sequence is walked as a negative code point, which has no property (nor has it in ICU); nor
// has anything beyond U+10FFFF.
TEST(CharacterProperties, ValuesOutsideUnicodeHaveNone) {
  for (const Property& property : properties) {
    SCOPED_TRACE(property.name);
    for (const CodePoint c : {CodePoint{-1}, CodePoint{-0x80}, INT32_MIN, CodePoint{0x110000}, INT32_MAX}) {
      SCOPED_TRACE(c);
      EXPECT_FALSE(property.ours(c));
      EXPECT_EQ(property.ours(c), property.icu(c));
    }
  }
}

}  // namespace
}  // namespace tavolin::address
