#pragma once
// Records read by name. A record's members are listed once, in a table: each member's name, how its value is
// read, whether the record must have it, and what a null there means. Reading the record checks what the
// table implies, wherever it is used: a member written twice, a member the record must have and has not, and
// (through the member's own reader) a value of the wrong kind. Members the table does not name are skipped,
// their syntax checked.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/json/reader.h"

namespace tavolin::json {

enum class Presence : std::uint8_t { optional, required };
// `absent`: a null value counts as the member not being there. `read`: null goes to the member's reader like
// any other value, which takes it or refuses it as the wrong kind.
enum class Null : std::uint8_t { absent, read };
// `refused`: a second member of the name is a shape failure. `later_counts`: each is read in turn, as the
// members of a value read whole would be.
enum class Repeats : std::uint8_t { refused, later_counts };

// One member of a record whose fields go to `Out`, read with the help of `Context`.
template <class Context, class Out>
struct Field {
  std::string_view name;
  // Reads the member's value, the cursor before it, into `out`; false on a failure of the reader's.
  bool (*read)(Context&, Out&);
  Presence presence = Presence::optional;
  Null null = Null::absent;
  Repeats repeats = Repeats::refused;
  // What a reader that names its faults says when the value is of the wrong kind, or the member is missing.
  std::string_view misfit = {};
  std::string_view missing = {};
};

// Which rule of the table a failed record read broke: a member repeated or missing, a member's value refused
// (by its reader, perhaps deeper down), or none (the record itself is no object, or no JSON).
struct RecordFault {
  enum class Rule : std::uint8_t { none, repeated, missing, value };
  Rule rule = Rule::none;
  std::size_t field = 0;
};

// Told of a member the table does not name, before its value is skipped.
template <class Context, class Out>
using OtherMember = void (*)(Context&, Out&, std::string_view name);

// The object at the cursor, read as `fields` describe it. A missing member is reported at the object's
// closing brace, the first one missing in the table's order; every other failure where the reader met it.
template <class Context, class Out, std::size_t N>
[[nodiscard]] bool read_record(Reader& reader, Context& context, const Field<Context, Out> (&fields)[N],
                               Out& out, RecordFault* fault = nullptr,
                               OtherMember<Context, Out> other = nullptr) {
  static_assert(N <= 32, "a record of more members needs a wider set of them");
  std::uint32_t seen = 0;
  std::uint32_t given = 0;  // seen, and not null where null counts as absent
  RecordFault broken;
  const bool ok = reader.object([&](std::string_view name) {
    std::size_t i = 0;
    while (i < N && fields[i].name != name) ++i;
    if (i == N) {
      if (other != nullptr) other(context, out, name);
      return reader.skip();
    }
    const Field<Context, Out>& field = fields[i];
    const std::uint32_t bit = std::uint32_t{1} << i;
    if ((seen & bit) != 0 && field.repeats == Repeats::refused) {
      broken = {RecordFault::Rule::repeated, i};
      return reader.repeated_member();
    }
    seen |= bit;
    if (field.null == Null::absent && reader.null()) {
      given &= ~bit;
      return true;
    }
    given |= bit;
    if (field.read(context, out)) return true;
    broken = {RecordFault::Rule::value, i};
    return false;
  });
  if (ok) {
    for (std::size_t i = 0; i < N; ++i) {
      if (fields[i].presence == Presence::required && (given & (std::uint32_t{1} << i)) == 0) {
        broken = {RecordFault::Rule::missing, i};
        if (fault != nullptr) *fault = broken;
        return reader.missing_member();
      }
    }
    return true;
  }
  if (fault != nullptr) *fault = broken;
  return false;
}

}  // namespace tavolin::json
