// Which typed texts are addresses and the exact URL each one loads. The rows favour inputs where a plausible
// shortcut (bytes for characters, full Unicode lower-casing before the length check, a wrapping port value,
// trimming lookalikes of white space) would give a different answer from the rules.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "core/address/resolve_address.h"

namespace tavolin::address {
namespace {

using boundary::ResolvedAddress;
using boundary::resolved_address::Load;

// Flattens the variant into one string, so a row states either outcome in a single field and a
// failed comparison prints both sides in full. The word before the URL keeps the two outcomes
// apart: a loaded URL starts with "load ", which the refusal text does not.
std::string describe(const ResolvedAddress& resolved) {
  // get_if gives null when another alternative is held, so the URL is read only from a Load. It is
  // copied into the result exactly as it stands.
  if (const auto* load = std::get_if<Load>(&resolved)) return "load " + load->url;
  // Whatever is not a Load ends here, so a further alternative in the variant would also read as a
  // refusal in these tests.
  return "notAnAddress";
}

// One typed text and its outcome. The fields own their strings because many are joined at run time
// from locals of rows(), which are gone by the time the tests run.
struct Row {
  std::string name;  // letters, digits and "_" only: it names the test case
  // Handed over untrimmed. A plain literal with a NUL inside would be cut at the NUL when it
  // becomes a std::string, so such a row needs an explicit length.
  std::string input;
  std::string expected;  // "load <url>" or "notAnAddress"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row.
// Without it a Row would be printed as a dump of its bytes.
void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

// Must stay equal to what describe() returns for a refusal, or the refusing rows fail. It stands
// above the instantiation so that it is initialised before rows() can use it.
const std::string refused = "notAnAddress";

// code_point becomes part of a test name, hence "U0009" without a plus sign; text is the character
// itself, one to three bytes in UTF-8.
struct WhiteSpace {
  const char* code_point;
  const char* text;
};

// Every character with the White_Space property.
const WhiteSpace white_space[] = {
    {"U0009", "\t"},     {"U000A", "\n"},     {"U000B", "\v"},     {"U000C", "\f"},     {"U000D", "\r"},
    {"U0020", " "},      {"U0085", "\u0085"}, {"U00A0", "\u00A0"}, {"U1680", "\u1680"}, {"U2000", "\u2000"},
    {"U2001", "\u2001"}, {"U2002", "\u2002"}, {"U2003", "\u2003"}, {"U2004", "\u2004"}, {"U2005", "\u2005"},
    {"U2006", "\u2006"}, {"U2007", "\u2007"}, {"U2008", "\u2008"}, {"U2009", "\u2009"}, {"U200A", "\u200A"},
    {"U2028", "\u2028"}, {"U2029", "\u2029"}, {"U202F", "\u202F"}, {"U205F", "\u205F"}, {"U3000", "\u3000"},
};

// Builds the fixed rows first, then appends two for each entry of white_space: 25 characters give
// 50 more tests.
std::vector<Row> rows() {
  // The two sides of the label limit: 63 bytes are accepted, 64 refused. The parentheses matter,
  // since braces would make a string of two characters, the one with code 63 and an 'a'.
  const std::string a63(63, 'a');
  const std::string a64(64, 'a');
  std::string e_acute_32;  // 32 characters, 64 bytes
  // Keep this letter precomposed (U+00E9, two bytes). Written as "e" plus a combining accent, the
  // label would be refused for the accent, and the row would no longer test the length.
  for (int i = 0; i < 32; ++i) e_acute_32 += "é";
  // substr counts bytes, so 2 removes exactly one letter: 64 - 2 + 1 = 63. Cutting one byte would
  // leave a stray continuation byte at the front.
  const std::string e_acute_31_and_a = e_acute_32.substr(2) + "a";  // 32 characters, 63 bytes
  // U+212A KELVIN SIGN is three bytes, and one byte once fully lower-cased; only ASCII letters are lowered.
  const std::string kelvin_and_60 = "\u212A" + std::string(60, 'a');  // 63 bytes
  // Full lower-casing would shrink this to 1 + 61 = 62 bytes and let it pass; the refusal shows
  // that the length is taken with the sign's three bytes.
  const std::string kelvin_and_61 = "\u212A" + std::string(61, 'a');  // 64 bytes

  std::vector<Row> table = {
      // Trimming and white space.
      {"empty", "", refused},
      {"only_white_space", " \t\r\n\u3000\u0085", refused},
      {"two_spaces_around_host", "  example.com  ", "load https://example.com"},
      {"mixed_white_space_around_path", "\t \u3000example.com/x\u2029\r\n", "load https://example.com/x"},
      {"space_in_path", "example.com/a b", refused},
      {"space_after_scheme_text", "http://example.com/a b", refused},
      {"space_in_scheme_only_text", "tavolin://a b", refused},
      {"U200B_is_not_trimmed", "\u200Bexample.com", refused},
      {"U200B_inside_label", "exa\u200Bmple.com", refused},
      {"U200B_in_path_is_kept", "example.com/a\u200Bb", "load https://example.com/a\u200Bb"},
      {"U180E_in_path_is_kept", "example.com/a\u180Eb", "load https://example.com/a\u180Eb"},
      {"UFEFF_is_not_trimmed", "\uFEFFexample.com", refused},

      // Schemes.
      {"case_kept_without_scheme", "Example.COM/Path?q=1#top", "load https://Example.COM/Path?q=1#top"},
      {"upper_case_http", "HTTP://X", "load HTTP://X"},
      {"mixed_case_https_kept", "HtTpS://Example.com/A", "load HtTpS://Example.com/A"},
      {"scheme_trimmed_and_kept", "  HTTP://X  ", "load HTTP://X"},
      {"https_alone", "https://", refused},
      {"http_alone", "HTTP://", refused},
      {"tavolin_scheme", "tavolin://settings", "load tavolin://settings"},
      {"tavolin_alone", "tavolin://", refused},
      {"scheme_keeps_anything_after_it", "http://[", "load http://["},
      {"other_scheme_ftp", "ftp://example.com", refused},
      {"one_slash_after_http", "http:/example.com", refused},
      {"about_blank", "about:blank", refused},
      {"file_url", "file:///x", refused},

      // Host part.
      {"query_only", "?q", refused},
      {"path_only", "/path", refused},
      {"fragment_only", "#top", refused},
      {"colon_in_path_is_not_a_port", "example.com/a:b", "load https://example.com/a:b"},
      {"host_ends_at_query", "example.com?a=b:c", "load https://example.com?a=b:c"},
      {"host_ends_at_fragment", "example.com#x:y", "load https://example.com#x:y"},

      // Local host names.
      {"localhost", "localhost", "load http://localhost"},
      {"localhost_any_case_with_port", "LocalHost:3000", "load http://LocalHost:3000"},
      {"localhost_with_path", "localhost:3000/x?y", "load http://localhost:3000/x?y"},
      {"localhost_port_zero", "localhost:0", "load http://localhost:0"},
      {"localhost_trailing_dot", "localhost.", refused},
      {"subdomain_of_localhost", "app.localhost", "load http://app.localhost"},
      {"subdomain_of_localhost_upper_case", "APP.LOCALHOST:8080/x", "load http://APP.LOCALHOST:8080/x"},
      {"suffix_without_dot", "app.xlocalhost", "load https://app.xlocalhost"},
      {"localhost_as_first_label", "localhost.example", "load https://localhost.example"},
      {"empty_label_before_localhost", ".localhost", refused},

      // Ports.
      {"colon_only", ":", refused},
      {"port_without_host", ":80", refused},
      {"largest_port", "example.com:65535", "load https://example.com:65535"},
      {"port_above_largest", "example.com:65536", refused},
      {"empty_port", "example.com:", refused},
      {"port_with_letter", "example.com:80a", refused},
      {"port_with_leading_zero", "example.com:08080", "load https://example.com:08080"},
      {"port_with_many_leading_zeros", "example.com:0000000000000000000080",
       "load https://example.com:0000000000000000000080"},
      {"port_that_wraps_to_80_in_64_bits", "example.com:18446744073709551696", refused},
      {"port_with_plus_sign", "example.com:+80", refused},
      {"port_with_arabic_indic_digit", "example.com:8\u0663", refused},
      {"second_colon_in_port", "example.com:80:90", refused},
      {"user_and_password", "user:password@example.com", refused},
      {"user_without_password", "user@example.com", refused},

      // IPv4.
      {"ipv4_with_port_and_path", "192.0.2.1:8080/admin", "load http://192.0.2.1:8080/admin"},
      {"ipv4_leading_zeros", "010.0.0.1", "load http://010.0.0.1"},
      {"ipv4_all_255", "255.255.255.255", "load http://255.255.255.255"},
      {"ipv4_component_256", "256.1.1.1", refused},
      {"ipv4_four_digit_component", "0001.0.0.1", refused},
      {"ipv4_three_components", "1.2.3", refused},
      {"ipv4_five_components", "1.2.3.4.5", refused},
      {"ipv4_trailing_dot", "1.2.3.4.", refused},
      {"ipv4_arabic_indic_digit", "1.2.3.\u0663", refused},

      // Bracketed hosts.
      {"bracketed_loopback", "[::1]", "load http://[::1]"},
      {"bracketed_with_port_and_path", "[2001:db8::1]:443/x", "load http://[2001:db8::1]:443/x"},
      {"bracketed_upper_case_and_dots", "[::FFFF:1.2.3.4]", "load http://[::FFFF:1.2.3.4]"},
      {"bracketed_then_query", "[::1]?q", "load http://[::1]?q"},
      {"bracketed_no_closing", "[::1", refused},
      {"bracketed_empty", "[]", refused},
      {"bracketed_without_colon", "[1.2.3.4]", refused},
      {"bracketed_then_text", "[::1]x", refused},
      {"bracketed_zone", "[fe80::1%en0]", refused},
      {"bracketed_non_hex_letter", "[::g]", refused},
      {"bracketed_empty_port", "[::1]:", refused},
      {"bracketed_port_above_largest", "[::1]:65536", refused},
      {"bracketed_largest_port", "[::1]:65535", "load http://[::1]:65535"},

      // Host names.
      {"single_label", "intranet", refused},
      {"last_label_one_letter", "example.c", refused},
      {"last_label_with_digit", "example.c0m", refused},
      {"last_label_of_digits", "example.123", refused},
      {"shortest_last_label", "a.bc", "load https://a.bc"},
      {"leading_hyphen", "-a.example", refused},
      {"trailing_hyphen", "a-.example", refused},
      {"inner_hyphens", "xn--bcher-kva.example", "load https://xn--bcher-kva.example"},
      {"underscore", "a_b.example", refused},
      {"doubled_dot", "a..b", refused},
      {"trailing_dot", "example.com.", refused},
      {"leading_dot", ".example.com", refused},
      {"numeric_first_label", "123.example", "load https://123.example"},
      {"umlaut_label", "bücher.example", "load https://bücher.example"},
      {"non_ascii_case_kept", "BÜCHER.EXAMPLE", "load https://BÜCHER.EXAMPLE"},
      {"cjk_labels", "例え.テスト", "load https://例え.テスト"},
      {"combining_mark_is_not_alphanumeric", "cafe\u0301.example", refused},
      {"arabic_indic_digit_label", "\u0663.example", "load https://\u0663.example"},
      {"roman_numeral_label", "\u2167.example", "load https://\u2167.example"},
      {"vulgar_fraction_label", "\u00BD.example", "load https://\u00BD.example"},
      {"last_label_arabic_indic_digits", "example.\u0663\u0663", refused},
      {"last_label_vulgar_fractions", "example.\u00BD\u00BD", refused},
      {"last_label_roman_numerals_are_alphabetic", "example.\u2167\u2167",
       "load https://example.\u2167\u2167"},
      {"label_of_63_bytes", a63 + ".example", "load https://" + a63 + ".example"},
      {"label_of_64_bytes", a64 + ".example", refused},
      {"label_of_63_bytes_in_32_characters", e_acute_31_and_a + ".example",
       "load https://" + e_acute_31_and_a + ".example"},
      {"label_of_64_bytes_in_32_characters", e_acute_32 + ".example", refused},
      {"label_of_63_bytes_with_kelvin_sign", kelvin_and_60 + ".example",
       "load https://" + kelvin_and_60 + ".example"},
      {"label_of_64_bytes_with_kelvin_sign", kelvin_and_61 + ".example", refused},
      {"last_label_two_multibyte_letters", "example.ßü", "load https://example.ßü"},
      {"last_label_one_multibyte_letter", "example.ß", refused},
  };

  // Separate rows for each character, so a failure names the one that is handled wrongly.
  for (const WhiteSpace& space : white_space) {
    // The character stands at both ends because a multi-byte one must be recognised from either
    // side: with U+3000 the input is 3 + 11 + 3 bytes and the host is the middle 11.
    table.push_back({std::string("trims_") + space.code_point + "_at_both_ends",
                     std::string(space.text) + "example.com" + space.text, "load https://example.com"});
    // Between two letters, trimming cannot reach the character. It sits in the path, so the
    // refusal cannot come from the rules for host labels; U+200B in the same place is kept.
    table.push_back({std::string("refuses_") + space.code_point + "_inside",
                     std::string("example.com/a") + space.text + "b", refused});
  }
  return table;
}

// Adds nothing of its own; it ties the test below to the rows through the shared suite name and
// gives it GetParam().
class ResolveAddress : public testing::TestWithParam<Row> {};

// Runs once for each row, as a test of its own, so one wrong answer does not hide the others.
TEST_P(ResolveAddress, ExactUrlOrRefusal) {
  const Row& row = GetParam();
  // Compares the whole text, so changed letter case, a dropped leading zero in a port or an added
  // slash at the end fails too.
  EXPECT_EQ(describe(resolve_address(row.input)), row.expected);
}

// Names each test after its row, as in Rules/ResolveAddress.ExactUrlOrRefusal/localhost, instead
// of by its index. GoogleTest demands distinct names within the suite, so a new row needs a name
// not yet used.
INSTANTIATE_TEST_SUITE_P(Rules, ResolveAddress, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

}  // namespace
}  // namespace tavolin::address
