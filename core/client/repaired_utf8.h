#pragma once
// Text from the library decoded so that it never fails: every ill-formed UTF-8 sequence becomes U+FFFD.

#include <string>
#include <string_view>

namespace tavolin::client {

std::string repairedUtf8(std::string_view bytes);

}  // namespace tavolin::client
