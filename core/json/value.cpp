#include "core/json/value.h"

#include <algorithm>
#include <functional>
#include <type_traits>

namespace tavolin_import::json {

const Value* Value::find(std::string_view key) const {
  const auto* object = get_if<Object>();
  if (object == nullptr) return nullptr;
  const auto it = std::lower_bound(object->begin(), object->end(), key,
                                   [](const Member& member, std::string_view k) { return member.key < k; });
  return it != object->end() && it->key == key ? &it->value : nullptr;
}

namespace {

std::size_t mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t hash_number(const Number& number) {
  return std::visit(
      [&](auto n) -> std::size_t {
        if constexpr (std::is_same_v<decltype(n), double>) {
          return std::hash<double>{}(n == 0 ? 0.0 : n);  // -0.0 == 0.0
        } else {
          return std::hash<decltype(n)>{}(n);
        }
      },
      number);
}

}  // namespace

std::size_t hash(const Value& value) {
  const auto& storage = value.storage();
  std::size_t seed = storage.index();
  if (const auto* b = std::get_if<bool>(&storage)) return mix(seed, *b ? 1 : 0);
  if (const auto* n = std::get_if<Number>(&storage)) return mix(mix(seed, n->index()), hash_number(*n));
  if (const auto* s = std::get_if<std::string_view>(&storage))
    return mix(seed, std::hash<std::string_view>{}(*s));
  if (const auto* a = std::get_if<Array>(&storage)) {
    for (const auto& element : *a) seed = mix(seed, hash(element));
    return seed;
  }
  if (const auto* o = std::get_if<Object>(&storage)) {
    for (const auto& member : *o)
      seed = mix(mix(seed, std::hash<std::string_view>{}(member.key)), hash(member.value));
  }
  return seed;
}

Object normalised(Object members) {
  std::stable_sort(members.begin(), members.end(),
                   [](const Member& a, const Member& b) { return a.key < b.key; });
  // Of each run of equal keys the last written wins.
  Object unique;
  unique.reserve(members.size());
  for (auto& member : members) {
    if (!unique.empty() && unique.back().key == member.key) {
      unique.back() = std::move(member);
    } else {
      unique.push_back(std::move(member));
    }
  }
  return unique;
}

}  // namespace tavolin_import::json
