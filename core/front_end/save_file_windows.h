#pragma once
// A whole save through the write gate's Windows half, with the call that replaces an existing target given,
// for tests that answer with the failures Wine never gives (see replace_file_windows.h). Nothing is checked
// against the protected set here: that is the gate's.

#include <string>
#include <string_view>

#include "core/front_end/replace_file_windows.h"
#include "core/front_end/write_failure.h"
#include "core/support/result.h"

namespace tavolin::front_end {

tavolin::Result<void, WriteFailure> save_file(const std::string& path, std::string_view bytes,
                                              ReplaceFileCall replace = ::ReplaceFileW);

}  // namespace tavolin::front_end
