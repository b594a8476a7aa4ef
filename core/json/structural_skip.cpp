#include "core/json/structural_skip.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "core/json/escape_syntax.h"
#include "core/json/number_syntax.h"
#include "core/json/scan.h"

namespace tavolin::json {

namespace {

// Bit i set when an odd number of bits 0..i are set: from an opening quote up to its closing quote.
std::uint64_t prefix_xor(std::uint64_t bits) {
  bits ^= bits << 1;
  bits ^= bits << 2;
  bits ^= bits << 4;
  bits ^= bits << 8;
  bits ^= bits << 16;
  bits ^= bits << 32;
  return bits;
}

unsigned lowest(std::uint64_t bits) {
  return static_cast<unsigned>(__builtin_ctzll(bits));
}

// Just past the number or literal at p when it is well formed and nothing but whitespace, a quote, a bracket
// or a separator follows it; nullptr otherwise.
const char* scalar_end(const char* p, const char* end) {
  const char* after = nullptr;
  const auto literal = [&](const char* word, std::size_t size) {
    if (static_cast<std::size_t>(end - p) >= size && std::memcmp(p, word, size) == 0) after = p + size;
  };
  switch (*p) {
    case 't':
      literal("true", 4);
      break;
    case 'f':
      literal("false", 5);
      break;
    case 'n':
      literal("null", 4);
      break;
    default: {
      NumberSyntax syntax;
      if (number_syntax(p, end, syntax)) after = syntax.stop;
    }
  }
  if (after == nullptr || after == end) return after;
  const char c = *after;
  if (is_whitespace(c) || c == '"' || c == ',' || c == ':' || c == ']' || c == '}' || c == '[' || c == '{') {
    return after;
  }
  return nullptr;
}

// The grammar over tokens: a state for what may come next, in the kind of container being read, and for each
// state and kind of token the next state or an action. Bytes that are not brackets, separators or quotes
// start numbers and literals ("scalars").
enum Token : std::uint8_t { open_object, open_array, close_object, close_array, comma, colon, quote, scalar };

enum State : std::uint8_t {
  value_in_array,         // after ',' in an array
  value_in_object,        // after ':'
  value_or_close_array,   // after '['
  key_or_close_object,    // after '{'
  key,                    // after ',' in an object
  colon_next,             // after a key
  after_value_in_array,   // ',' or ']'
  after_value_in_object,  // ',' or '}'
  start,                  // the container's own opening bracket
  states,
};

enum Action : std::uint8_t {
  push_object = states,
  push_array,
  pop,
  scalar_in_array,   // a scalar, checked, then after_value_in_array
  scalar_in_object,  // a scalar, checked, then after_value_in_object
  refuse,
};

constexpr std::array<Token, 256> token_kinds = [] {
  std::array<Token, 256> kinds{};
  kinds.fill(scalar);
  kinds[static_cast<unsigned char>('{')] = open_object;
  kinds[static_cast<unsigned char>('[')] = open_array;
  kinds[static_cast<unsigned char>('}')] = close_object;
  kinds[static_cast<unsigned char>(']')] = close_array;
  kinds[static_cast<unsigned char>(',')] = comma;
  kinds[static_cast<unsigned char>(':')] = colon;
  kinds[static_cast<unsigned char>('"')] = quote;
  return kinds;
}();

// next[state][token], the tokens in the order of Token.
constexpr std::uint8_t x = refuse;
// clang-format off
constexpr std::uint8_t next[states][8] = {
  /* value_in_array */        {push_object, push_array, x,   x,   x,              x,               after_value_in_array,  scalar_in_array},
  /* value_in_object */       {push_object, push_array, x,   x,   x,              x,               after_value_in_object, scalar_in_object},
  /* value_or_close_array */  {push_object, push_array, x,   pop, x,              x,               after_value_in_array,  scalar_in_array},
  /* key_or_close_object */   {x,           x,          pop, x,   x,              x,               colon_next,            x},
  /* key */                   {x,           x,          x,   x,   x,              x,               colon_next,            x},
  /* colon_next */            {x,           x,          x,   x,   x,              value_in_object, x,                     x},
  /* after_value_in_array */  {x,           x,          x,   pop, value_in_array, x,               x,                     x},
  /* after_value_in_object */ {x,           x,          pop, x,   key,            x,               x,                     x},
  /* start */                 {push_object, push_array, x,   x,   x,              x,               x,                     x},
};
// clang-format on

}  // namespace

const char* structural_skip(const char* open, const char* end, std::size_t depth, std::size_t max_depth) {
  if (depth >= max_depth) return nullptr;
  const std::size_t deepest = max_depth - depth;  // levels this container may open, its own included
  std::array<bool, 129> is_object{};              // of each open level, from 1
  if (deepest >= is_object.size()) return nullptr;
  std::size_t level = 0;
  std::uint8_t state = start;

  // What runs on from one block into the next.
  std::uint64_t inside_string = 0;   // all ones when the block starts inside a string
  std::uint64_t first_escaped = 0;   // 1 when the block's first byte is escaped
  std::uint64_t scalar_running = 0;  // 1 when the block's first byte continues a number or literal

  const auto classify_block = selected_scans().classify_block;
  char tail[64];
  for (const char* block = open; block < end; block += 64) {
    const char* bytes = block;
    if (end - block < 64) {
      // Spaces after the end change no string, escape or token; the grammar runs out before it reaches them.
      const auto size = static_cast<std::size_t>(end - block);
      std::memcpy(tail, block, size);
      std::memset(tail + size, ' ', sizeof tail - size);
      bytes = tail;
    }
    const BlockClasses classes = classify_block(bytes);

    // Each backslash that is not itself escaped escapes the byte after it.
    std::uint64_t escaped = first_escaped;
    first_escaped = 0;
    for (std::uint64_t backslashes = classes.backslash; backslashes != 0; backslashes &= backslashes - 1) {
      const unsigned i = lowest(backslashes);
      if ((escaped >> i) & 1) continue;
      if (i == 63) {
        first_escaped = 1;
      } else {
        escaped |= std::uint64_t{2} << i;
      }
    }

    const std::uint64_t quotes = classes.quote & ~escaped;
    // From each opening quote up to the byte before its closing quote.
    const std::uint64_t in_string = prefix_xor(quotes) ^ inside_string;
    inside_string = static_cast<std::uint64_t>(static_cast<std::int64_t>(in_string) >> 63);
    if ((classes.control & in_string) != 0 || (classes.backslash & ~in_string) != 0) return nullptr;
    for (std::uint64_t letters = escaped; letters != 0; letters &= letters - 1) {
      const std::size_t at = lowest(letters);
      const char* stop = nullptr;
      if (!escape_syntax(block + at, end, stop)) return nullptr;
    }

    const std::uint64_t outside = ~(in_string | classes.quote);
    const std::uint64_t structural = classes.structural & outside;
    const std::uint64_t scalar = outside & ~classes.whitespace & ~classes.structural;
    const std::uint64_t scalar_starts = scalar & ~((scalar << 1) | scalar_running);
    scalar_running = scalar >> 63;

    for (std::uint64_t tokens = structural | scalar_starts | (quotes & in_string); tokens != 0;
         tokens &= tokens - 1) {
      const unsigned i = lowest(tokens);
      const std::uint8_t action = next[state][token_kinds[static_cast<unsigned char>(bytes[i])]];
      if (action < states) {
        state = action;
        continue;
      }
      switch (action) {
        case push_object:
        case push_array:
          if (++level > deepest) return nullptr;
          is_object[level] = action == push_object;
          state = action == push_object ? key_or_close_object : value_or_close_array;
          break;
        case pop:
          if (--level == 0) return block + i + 1;
          state = is_object[level] ? after_value_in_object : after_value_in_array;
          break;
        case scalar_in_array:
        case scalar_in_object:
          if (scalar_end(block + i, end) == nullptr) return nullptr;
          state = action == scalar_in_array ? after_value_in_array : after_value_in_object;
          break;
        default:
          return nullptr;
      }
    }
  }
  return nullptr;  // the input ends before the container does
}

}  // namespace tavolin::json
