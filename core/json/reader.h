#pragma once
// The strict JSON pull reader. It reads one JSON text straight from its bytes into whatever the caller
// builds: records through object()/array() and the typed readers, generic values through value(), and
// everything else through skip(), which checks the syntax of what it passes over without keeping it.
//
// Cursor invariant: every reading function may be called with whitespace before the value; it consumes the
// value and leaves the cursor on the byte just after it. On failure it returns false and failure() tells what
// and where; the reader must not be used further, but for recover() (below). That is the one way a read built
// on the reader fails: its own reading functions return false in turn, and a caller with words of its own for
// a failure gives them to the reader too (name_failure()), never keeps them beside it.
//
// Strings that need no unescaping are returned as views into the input; unescaped strings live in the arena.
// Kept strings (string(), value(), names inside value()) are checked to be UTF-8; skipped strings and record
// member names are not. A \u escape of half a surrogate pair with no other half next to it has no UTF-8 form:
// a kept string refuses it; a record member name holds U+FFFD in its place (a record only compares names).
// A kept string is read in one pass and refused at the first fault met, whatever its kind: a bad escape, a
// control byte, ill-formed UTF-8, or an unpaired surrogate escape. A low half stands alone at its last digit;
// a high half only at the byte that shows no low half follows it.
//
// Arrays and objects nest at most 127 levels deep, counted from the top of the document, also where skipped.
//
// Some failures leave everything before them sound JSON: a shape failure, and a fault a kept string or a kept
// number has and a skipped one would not (ill-formed UTF-8, a lone surrogate escape, a number too large).
// After one of those, recover() goes on from where the reader stopped as skip() would have, so that a caller
// can note the failure and still read on (a document read once for two purposes, say); after any other
// failure the text is no JSON, and the reader can only tell where.

#include <bitset>
#include <cstddef>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/json/failure.h"
#include "core/json/scan.h"
#include "core/json/unescape.h"
#include "core/json/value.h"

namespace tavolin::json {

class Reader {
 public:
  static constexpr std::size_t max_depth = 127;

  Reader(std::string_view input, std::pmr::memory_resource& arena)
      : input_(input), p_(input.data()), end_(input.data() + input.size()), arena_(arena) {}

  // The value, whatever it is, kept.
  [[nodiscard]] bool value(Value& out);
  // The value, syntax checked and discarded.
  [[nodiscard]] bool skip();
  // A string; anything else is a shape failure.
  [[nodiscard]] bool string(std::string_view& out);
  // A string checked exactly as string() checks it, left as written, to be unescaped if it is ever used.
  [[nodiscard]] bool checked_string(CheckedString& out);
  // Consumes a null and returns true if the next value is null; consumes nothing otherwise.
  bool null();
  // The first byte of the next value, '\0' at the end of the input; consumes only whitespace.
  char peek() {
    skip_whitespace();
    return current();
  }
  // The cursor's offset in the input, for callers that refuse a value after reading it.
  std::size_t position() const { return static_cast<std::size_t>(p_ - input_.data()); }

  // An object; calls on_member(name) for each member with the cursor before the member's value, which the
  // callback must consume. Anything but an object is a shape failure.
  template <class OnMember>
  [[nodiscard]] bool object(OnMember&& on_member) {
    return object_with<false>(on_member);
  }
  // An array; calls on_element() with the cursor before each element, which the callback must consume.
  template <class OnElement>
  [[nodiscard]] bool array(OnElement&& on_element);

  // Only whitespace may follow the document.
  [[nodiscard]] bool end();

  // Shape failures raised by the caller: a value of the wrong kind (at its first byte, once its syntax is
  // known to be sound), a member repeated (at its name's closing quote), a member missing (at the closing
  // brace of the object just read).
  [[nodiscard]] bool wrong_kind();
  [[nodiscard]] bool repeated_member();
  [[nodiscard]] bool missing_member();
  // A shape failure at `start`, the first byte of the value just read, which the caller finds wanting.
  [[nodiscard]] bool refuse_value(std::size_t start);

  // After a failure that leaves the text before it sound, checks what follows as skip() would, until the
  // reader is back in the array or object that was open `depth` levels deep (0: the top of the document)
  // with its cursor just after the value inside it that failed. False, with failure() telling where, when
  // that finds the text no JSON, or when the failure was of that kind already.
  [[nodiscard]] bool recover(std::size_t depth);
  // How many arrays and objects are open around the cursor.
  std::size_t depth() const { return depth_; }

  const Failure& failure() const { return failure_; }
  // What a caller that names its faults says of the failure: the one it raised, or one the reader raised in a
  // value the caller asked for. The first name given stands, so the innermost reading function, which knows
  // most, names it and those around it only pass it on; a later failure (recover() finding the text no JSON)
  // has no name until it is given one. Empty when none was given.
  void name_failure(std::string name) {
    if (failure_name_.empty()) failure_name_ = std::move(name);
  }
  const std::string& failure_name() const { return failure_name_; }

  // Skipped arrays and objects are read byte by byte from here on, never by the structural skip: the
  // reference the structural skip is tested against.
  void skip_byte_by_byte() { structural_skips_ = false; }

 private:
  // Where reading goes on after a failure that recover() can pass: inside a string (a member name of a kept
  // object, or a value), before a value, or after one. `none` after any other failure.
  enum class Resume : unsigned char { none, in_name, in_string, before_value, after_value };

  bool syntax_here();
  bool fail(FailureKind kind, std::size_t at);
  // A failure recover() can pass, going on from `from` as `resume` says.
  bool fail_soft(FailureKind kind, std::size_t at, Resume resume, const char* from);
  void skip_whitespace() { p_ = whitespace_end(p_, end_); }
  char current() const { return p_ < end_ ? *p_ : '\0'; }
  bool enter(bool object);
  void leave() { --depth_; }

  // An object whose member names are kept strings when `kept_names`, record member names otherwise.
  template <bool kept_names, class OnMember>
  bool object_with(OnMember& on_member);
  bool member_name(std::string_view& out);
  bool raw_string(std::string_view& raw, bool& escaped);
  bool string_rest(bool& escaped);
  bool kept_raw_string(std::string_view& raw, bool& escaped);
  bool escape_in_kept_string();
  std::string_view unescape(std::string_view raw);
  bool kept_string_at_cursor(std::string_view& out);
  bool number(Number* out);
  bool literal(std::string_view word);
  bool skip_container(char close);
  bool skip_container_bytes(char close);
  bool skip_member(bool in_object);
  bool finish_container();
  bool value_array(Value& out);
  bool value_object(Value& out);

  std::string_view input_;
  const char* p_;
  const char* end_;
  std::pmr::memory_resource& arena_;
  std::size_t depth_ = 0;
  // Which of the open levels are objects, by depth.
  std::bitset<max_depth + 1> objects_;
  Resume resume_ = Resume::none;
  const char* resume_from_ = nullptr;
  bool structural_skips_ = true;
  std::size_t last_name_end_ = 0;
  std::size_t last_close_ = 0;
  Failure failure_{FailureKind::syntax, 1, 0};
  std::string failure_name_;
};

template <bool kept_names, class OnMember>
bool Reader::object_with(OnMember& on_member) {
  skip_whitespace();
  if (current() != '{') return wrong_kind();
  if (!enter(true)) return false;
  ++p_;
  skip_whitespace();
  if (current() == '}') {
    last_close_ = static_cast<std::size_t>(++p_ - input_.data());
    leave();
    return true;
  }
  while (true) {
    if (current() != '"') return syntax_here();
    std::string_view name;
    if constexpr (kept_names) {
      if (!kept_string_at_cursor(name)) {
        if (resume_ == Resume::in_string) resume_ = Resume::in_name;
        return false;
      }
      last_name_end_ = static_cast<std::size_t>(p_ - input_.data());
    } else {
      if (!member_name(name)) return false;
    }
    skip_whitespace();
    if (current() != ':') return syntax_here();
    ++p_;
    if (!on_member(name)) return false;
    skip_whitespace();
    if (current() == ',') {
      ++p_;
      skip_whitespace();
      continue;
    }
    if (current() != '}') return syntax_here();
    last_close_ = static_cast<std::size_t>(++p_ - input_.data());
    leave();
    return true;
  }
}

template <class OnElement>
bool Reader::array(OnElement&& on_element) {
  skip_whitespace();
  if (current() != '[') return wrong_kind();
  if (!enter(false)) return false;
  ++p_;
  skip_whitespace();
  if (current() == ']') {
    ++p_;
    leave();
    return true;
  }
  while (true) {
    if (!on_element()) return false;
    skip_whitespace();
    if (current() == ',') {
      ++p_;
      skip_whitespace();
      // A comma promises another element: "[1,]" fails at the bracket, where the element should be.
      if (current() == ']') return syntax_here();
      continue;
    }
    if (current() != ']') return syntax_here();
    ++p_;
    leave();
    return true;
  }
}

}  // namespace tavolin::json
