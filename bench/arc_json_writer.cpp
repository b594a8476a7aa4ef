/*
 * Appends indented JSON straight to the caller's string, building no tree. Values pass through
 * before_value, which writes the comma, line break and indentation unless key has just done so. A
 * stack of frames records whether each open container has a member yet, and its depth plus the
 * base level sets the indentation. key and the end calls need an open container.
 */
#include "bench/arc_json_writer.h"

#include <charconv>
#include <system_error>

namespace tavolin_bench {

std::string arc_escaped(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '/':
        out += "\\/";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test
        // below; unsigned, they are copied raw.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
          out += "\\u00";
          out.push_back(hex[byte >> 4]);
          out.push_back(hex[byte & 0xF]);
        } else {
          out.push_back(c);
        }
      }
    }
  }
  return out;
}

void ArcJsonWriter::indent(std::size_t level) {
  out_.append(2 * level, ' ');
}

void ArcJsonWriter::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  // An outermost value gets no separator or indentation, even at a base level above zero, since
  // raw() in the enclosing writer supplies them.
  if (frames_.empty()) return;
  Frame& frame = frames_.back();
  out_ += frame.empty ? "\n" : ",\n";
  frame.empty = false;
  indent(level());
}

void ArcJsonWriter::key(std::string_view name) {
  Frame& frame = frames_.back();
  out_ += frame.empty ? "\n" : ",\n";
  frame.empty = false;
  indent(level());
  out_.push_back('"');
  out_ += arc_escaped(name);
  out_ += "\" : ";
  after_key_ = true;
}

void ArcJsonWriter::begin_object() {
  // Must precede the push, so that the brace is indented and counted as a member of the enclosing
  // container.
  before_value();
  out_.push_back('{');
  frames_.push_back(Frame{});
}

void ArcJsonWriter::begin_array() {
  before_value();
  out_.push_back('[');
  frames_.push_back(Frame{});
}

// Arc leaves an empty line inside an empty object or array.
void ArcJsonWriter::close(char bracket) {
  const bool empty = frames_.back().empty;
  // Popped before indenting, so that the bracket takes the depth of the line that opened it.
  frames_.pop_back();
  out_ += empty ? "\n\n" : "\n";
  indent(level());
  out_.push_back(bracket);
}

void ArcJsonWriter::end_object() {
  close('}');
}
void ArcJsonWriter::end_array() {
  close(']');
}

void ArcJsonWriter::string(std::string_view text) {
  escaped_string(arc_escaped(text));
}

void ArcJsonWriter::escaped_string(std::string_view json_text) {
  before_value();
  out_.push_back('"');
  out_ += json_text;
  out_.push_back('"');
}

void ArcJsonWriter::number(double value) {
  before_value();
  char digits[32];
  // Shortest digits that read back as the same double: 0.1 stays 0.1, 1.0 becomes 1.
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out_.append(digits, error == std::errc{} ? end : digits);
}

void ArcJsonWriter::integer(std::int64_t value) {
  before_value();
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out_.append(digits, error == std::errc{} ? end : digits);
}

void ArcJsonWriter::boolean(bool value) {
  before_value();
  out_ += value ? "true" : "false";
}

void ArcJsonWriter::null() {
  before_value();
  out_ += "null";
}

void ArcJsonWriter::raw(std::string_view rendered) {
  before_value();
  out_ += rendered;
}

}  // namespace tavolin_bench
