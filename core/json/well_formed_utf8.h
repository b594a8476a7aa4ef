#pragma once
// UTF-8 well-formedness (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF).

#include <cstddef>
#include <string_view>

namespace tavolin::json {

// The offset of the first byte that starts an ill-formed sequence, or text.size() when the text is well
// formed.
std::size_t first_invalid_utf8(std::string_view text);

}  // namespace tavolin::json
