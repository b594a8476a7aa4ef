#pragma once
// The generic JSON value, for the few members the import keeps without a record (a version, a profile, an
// icon description, the favourites list). Strings are views into the document or into the reader's arena, so
// a value lives no longer than the read that made it.
//
// Equality is structural: numbers must be of the same kind (1 differs from 1.0), and objects compare as sets
// of members. An object's members are kept sorted by key with unique keys (a repeated key keeps its last
// value).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tavolin::json {

// The three kinds of number, decided when read: a non-negative integer, a negative integer, or a fraction
// (anything with a fraction part or exponent, and integers too large for the two integer kinds). "-0" is the
// integer 0.
using Number = std::variant<std::uint64_t, std::int64_t, double>;

class Value;
struct Member;
using Array = std::vector<Value>;
using Object = std::vector<Member>;

class Value {
 public:
  using Storage = std::variant<std::nullptr_t, bool, Number, std::string_view, Array, Object>;

  Value();
  template <class T>
  requires std::is_constructible_v<Storage, T&&> Value(T&& value)
      : storage_(std::forward<T>(value)) {}  // NOLINT(google-explicit-constructor)

  bool is_null() const { return std::holds_alternative<std::nullptr_t>(storage_); }
  template <class T>
  const T* get_if() const {
    return std::get_if<T>(&storage_);
  }
  const Storage& storage() const { return storage_; }

  // The member's value, or nullptr when this is not an object or has no such member.
  const Value* find(std::string_view key) const;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  Storage storage_;
};

struct Member {
  std::string_view key;
  Value value;

  friend bool operator==(const Member&, const Member&) = default;
};

// A hash consistent with equality (so -0.0 and 0.0 hash alike), keyed with the process key so that a document
// cannot choose values that collide.
std::size_t hash(const Value& value);
struct ValueHash {
  std::size_t operator()(const Value& value) const { return hash(value); }
};

// Defined once Member is complete: the default constructor instantiates the object alternative's vector.
inline Value::Value() : storage_(nullptr) {}

// Sorts members by key and keeps the last of each repeated key, so that equal objects compare equal whatever
// the order their members were written in.
Object normalised(Object members);

}  // namespace tavolin::json
