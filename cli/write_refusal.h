#pragma once
// The command line's words for what the write gate would not write, or could not.

#include <string>

#include "core/front_end/write_gate.h"

namespace tavolin::cli {

// One line after "cannot write <where>: ".
std::string why_not_written(const tavolin::front_end::NotWritten& not_written);

}  // namespace tavolin::cli
