#pragma once
// Writes JSON laid out the way Arc writes StorableSidebar.json, so that the benchmarks read the bytes the
// import meets in the field: two-space indentation, "key" : value, slashes escaped as "\/", non-ASCII text as
// raw UTF-8, and an empty object or array opened and closed on lines of their own with an empty line between.
//
// The writer appends to a string it does not own. It can start at any nesting level, so that a record can be
// rendered on its own and placed later, with raw(), exactly where a value of that level stands.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavolin_bench {

// The text as Arc writes it between the quotes of a JSON string.
std::string arc_escaped(std::string_view text);

class ArcJsonWriter {
 public:
  // `level` is the number of containers already open around the first value written.
  explicit ArcJsonWriter(std::string& out, std::size_t level = 0) : out_(out), base_level_(level) {}

  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  // Inside an object: the next value written is this member's.
  void key(std::string_view name);

  void string(std::string_view text);
  // Text already escaped for JSON, written between quotes as it is ("\u2022" stays six bytes).
  void escaped_string(std::string_view json_text);
  void number(double value);
  void integer(std::int64_t value);
  void boolean(bool value);
  void null();
  // A value rendered by a writer started at the level this value stands at.
  void raw(std::string_view rendered);

 private:
  struct Frame {
    bool empty = true;
  };

  // The separator and indentation that put the next value in place.
  void before_value();
  void indent(std::size_t level);
  std::size_t level() const { return base_level_ + frames_.size(); }
  void close(char bracket);

  std::string& out_;
  std::size_t base_level_;
  std::vector<Frame> frames_;
  bool after_key_ = false;
};

}  // namespace tavolin_bench
