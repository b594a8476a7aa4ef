#include "cli/console_text.h"

#include <algorithm>
#include <utility>

#include "core/support/utf8.h"

namespace tavolin::cli {

namespace {

constexpr char16_t replacement = u'\uFFFD';
// Decoded a slice at a time, so a long export is never held twice over.
constexpr std::size_t slice_bytes = 16 * 1024;

char32_t code_point(std::string_view sequence) {
  const auto byte = [&](std::size_t k) {
    return static_cast<char32_t>(static_cast<unsigned char>(sequence[k]));
  };
  switch (sequence.size()) {
    case 1:
      return byte(0);
    case 2:
      return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
      return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
  }
}

void append(std::u16string& text, std::string_view bytes, tavolin::Utf8Sequence sequence) {
  if (!sequence.well_formed) {
    text.push_back(replacement);
    return;
  }
  char32_t point = code_point(bytes.substr(0, sequence.length));
  if (point < 0x10000) {
    text.push_back(static_cast<char16_t>(point));
    return;
  }
  point -= 0x10000;
  text.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
  text.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
}

// Whether the sequence at `at` is the start of a well-formed one that only lacks the bytes after the end.
bool cut_short(std::string_view bytes, std::size_t at, tavolin::Utf8Sequence sequence) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  return !sequence.well_formed && at + sequence.length == bytes.size() && lead >= 0xC2 && lead <= 0xF4;
}

// Decodes the bytes, which start with a sequence, onto the text; gives the length of the cut sequence at
// their end, which is left out.
std::size_t decode(std::string_view bytes, std::u16string& text) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const tavolin::Utf8Sequence sequence = tavolin::utf8_sequence_at(bytes, at);
    if (cut_short(bytes, at, sequence)) return bytes.size() - at;
    append(text, bytes.substr(at), sequence);
    at += sequence.length;
  }
  return 0;
}

}  // namespace

tavolin::Result<void, WriteFailure> ConsoleTextBuffer::write_text(std::string_view bytes) {
  if (!cut_.empty()) {
    // The cut sequence's end, or the byte that shows it has none: at most the 3 bytes it can still lack.
    std::string joined = cut_ + std::string(bytes.substr(0, 4 - cut_.size()));
    const tavolin::Utf8Sequence sequence = tavolin::utf8_sequence_at(joined, 0);
    if (cut_short(joined, 0, sequence)) {
      cut_ = std::move(joined);
      return {};
    }
    // An ill-formed sequence's longest start is at least all of the cut.
    bytes.remove_prefix(sequence.length - cut_.size());
    cut_.clear();
    std::u16string text;
    append(text, joined, sequence);
    if (auto shown = writer_.write(text); !shown) return shown;
  }
  while (!bytes.empty()) {
    const std::string_view slice = bytes.substr(0, slice_bytes);
    std::u16string text;
    text.reserve(slice.size());
    const std::size_t cut = decode(slice, text);
    bytes.remove_prefix(slice.size() - cut);
    if (!text.empty()) {
      if (auto shown = writer_.write(text); !shown) return shown;
    }
    // A sequence cut at a slice's end is decoded with the next slice; at the end of the bytes it waits.
    if (bytes.size() == cut) {
      cut_ = std::string(bytes);
      break;
    }
  }
  return {};
}

tavolin::Result<void, WriteFailure> ConsoleTextBuffer::finish() {
  if (cut_.empty()) return {};
  cut_.clear();
  return writer_.write(std::u16string(1, replacement));
}

ConsoleTextBuffer::int_type ConsoleTextBuffer::overflow(int_type byte) {
  if (traits_type::eq_int_type(byte, traits_type::eof())) return traits_type::not_eof(byte);
  const char one = traits_type::to_char_type(byte);
  return write_text({&one, 1}) ? byte : traits_type::eof();
}

std::streamsize ConsoleTextBuffer::xsputn(const char* bytes, std::streamsize count) {
  return write_text({bytes, static_cast<std::size_t>(count)}) ? count : 0;
}

}  // namespace tavolin::cli
