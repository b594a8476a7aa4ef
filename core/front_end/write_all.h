#pragma once
// Every byte to a descriptor of the C runtime, the short writes and interruptions taken care of.

#include <string_view>

#include "core/front_end/write_failure.h"
#include "core/support/result.h"

namespace tavolin::front_end {

tavolin::Result<void, WriteFailure> write_all(int descriptor, std::string_view bytes);

}  // namespace tavolin::front_end
