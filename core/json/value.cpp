/*
 * Looks up, hashes and normalises JSON values. All three rest on one order: normalised sorts an
 * object's members by key and drops repeats, which lets find search by halves and lets hash feed
 * members in sequence, giving equal objects equal hashes.
 */
#include "core/json/value.h"

#include <algorithm>
#include <bit>
#include <type_traits>

#include "core/support/siphash.h"

namespace tavolin::json {

const Value* Value::find(std::string_view key) const {
  const auto* object = get_if<Object>();
  if (object == nullptr) return nullptr;
  // lower_bound gives the first key not less than the wanted one, perhaps the end or a larger key,
  // hence both tests below.
  const auto it = std::lower_bound(object->begin(), object->end(), key,
                                   [](const Member& member, std::string_view k) { return member.key < k; });
  return it != object->end() && it->key == key ? &it->value : nullptr;
}

namespace {

// Feeds the value to the hasher as a self-delimiting sequence (a kind, then lengths before contents), so that
// different values feed different bytes wherever equality tells them apart.
void feed(tavolin::SipHasher& hasher, const Value& value) {
  const auto& storage = value.storage();
  // The index alone stands for null, which matches none of the branches below.
  hasher.write_u64(storage.index());
  if (const auto* b = std::get_if<bool>(&storage)) {
    hasher.write_u64(*b ? 1 : 0);
  } else if (const auto* n = std::get_if<Number>(&storage)) {
    // The kind of number goes in first, so 1 and 1.0 feed different bytes, just as they compare
    // unequal.
    hasher.write_u64(n->index());
    std::visit(
        [&](auto x) {
          if constexpr (std::is_same_v<decltype(x), double>) {
            hasher.write_u64(std::bit_cast<std::uint64_t>(x == 0 ? 0.0 : x));  // -0.0 == 0.0
          } else {
            hasher.write_u64(static_cast<std::uint64_t>(x));
          }
        },
        *n);
  } else if (const auto* s = std::get_if<std::string_view>(&storage)) {
    hasher.write_u64(s->size());
    hasher.write(*s);
  } else if (const auto* a = std::get_if<Array>(&storage)) {
    hasher.write_u64(a->size());
    for (const auto& element : *a) feed(hasher, element);
  } else if (const auto* o = std::get_if<Object>(&storage)) {
    hasher.write_u64(o->size());
    for (const auto& member : *o) {
      hasher.write_u64(member.key.size());
      hasher.write(member.key);
      feed(hasher, member.value);
    }
  }
}

}  // namespace

std::size_t hash(const Value& value) {
  tavolin::SipHasher hasher = tavolin::process_hasher();
  feed(hasher, value);
  return static_cast<std::size_t>(hasher.finish());
}

Object normalised(Object members) {
  // Stability matters: equal keys stay in written order, so for a:1, b:2, a:3 the sort gives a:1,
  // a:3, b:2 and the loop keeps a:3.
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

}  // namespace tavolin::json
