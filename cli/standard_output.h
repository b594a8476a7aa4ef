#pragma once
// Standard output as the commands write it, only once the write gate has let it through: the export's bytes
// as they are, lines of text through std::cout, and at the end the proof that all of it was written.

#include <ostream>
#include <string_view>

#include "core/front_end/write_failure.h"
#include "core/front_end/write_gate.h"
#include "core/support/result.h"

namespace tavolin::cli {

using tavolin::front_end::WriteFailure;

class StandardOutput {
 public:
  // Refused when standard output is a protected file (sent there by the shell).
  static tavolin::Result<StandardOutput, tavolin::front_end::NotWritten> admit(
      const tavolin::front_end::WriteGate& gate);

  // The bytes as they are; to a console, as text (console_stream.h).
  tavolin::Result<void, WriteFailure> write(std::string_view bytes);
  // Lines of text.
  std::ostream& text();
  // Everything written so far flushed, and whether all of it was written.
  tavolin::Result<void, WriteFailure> finish();

 private:
  StandardOutput() = default;
};

// Standard error checked by the gate like standard output; when it is a protected file nothing more reaches
// it, not even the refusal (where could that go?), and the command ends with exit 1.
tavolin::Result<void, tavolin::front_end::NotWritten> admit_standard_error(
    const tavolin::front_end::WriteGate& gate);

}  // namespace tavolin::cli
