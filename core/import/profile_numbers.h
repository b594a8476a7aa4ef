#pragma once
// Small numbers for Arc's browser profiles: 0 for the default profile, 1, 2, … for the others in the order
// they are first met. Profiles are compared as JSON values, so member order does not matter and 1 ≠ 1.0.

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "core/json/value.h"

namespace tavolin::import::profiles {

class ProfileNumbers {
 public:
  // The profile's number, remembering a profile not met before. Saturates at the largest u32.
  std::uint32_t number(const std::optional<json::Value>& profile);

 private:
  std::unordered_map<json::Value, std::uint32_t, json::ValueHash> numbers_;  // every named profile met
};

}  // namespace tavolin::import::profiles
