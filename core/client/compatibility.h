#pragma once
// The once-per-process check that the loaded core library is the one this client was built against.

namespace tavolin::client {

enum class Verdict { compatible, contractMismatch, checksumMismatch };

// Asks the library on the first call only; concurrent first callers wait for that one answer.
Verdict compatibility();

// Stops the process with the mismatch's message unless the library is compatible.
void ensureCompatible();

}  // namespace tavolin::client
