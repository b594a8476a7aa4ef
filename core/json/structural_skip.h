#pragma once
// Skipping a whole array or object 64 bytes at a time. The bytes of a block are classified at once (quotes,
// backslashes, control bytes, whitespace, brackets and separators); escapes, the insides of strings and the
// starts of numbers and literals follow from those masks with a few operations on 64-bit words, and only the
// tokens are then looked at one by one, by a small grammar. Most of what the import skips (the sync mirror,
// the members of an item it does not use) is passed this way without a byte-by-byte read.
//
// It never accepts what the reader refuses, and where it accepts it ends where the reader ends. It refuses
// more readily: at any fault, and wherever it cannot tell, it gives up, and the reader reads the same bytes
// again one by one to find the first fault and its place.

#include <cstddef>

namespace tavolin::json {

// Just past the closing bracket of the array or object whose opening bracket is at `open`, when everything up
// to it is well formed and it nests no deeper than `max_depth` counted with the `depth` levels around it;
// nullptr otherwise. Reads only inside [open, end).
const char* structural_skip(const char* open, const char* end, std::size_t depth, std::size_t max_depth);

}  // namespace tavolin::json
