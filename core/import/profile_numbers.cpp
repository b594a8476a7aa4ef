/*
 * Gives equal profiles equal numbers through one map; absent, null and default profiles share 0
 * and never enter it.
 */
#include "core/import/profile_numbers.h"

#include <algorithm>
#include <limits>

namespace tavolin::import::profiles {

namespace {

std::uint32_t saturated(std::size_t n) {
  return static_cast<std::uint32_t>(std::min<std::size_t>(n, std::numeric_limits<std::uint32_t>::max()));
}

// Arc writes its default profile as {"default": {}}; older files have {"default": true}.
bool is_default_profile(const json::Value& profile) {
  const json::Value* marker = profile.find("default");
  if (marker == nullptr) return false;
  const bool* flag = marker->get_if<bool>();
  return (flag != nullptr && *flag) || marker->get_if<json::Object>() != nullptr;
}

}  // namespace

std::uint32_t ProfileNumbers::number(const std::optional<json::Value>& profile) {
  if (!profile || profile->is_null() || is_default_profile(*profile)) return 0;
  // The size is taken before the insertion, so the first profile gets 1; for one already in the
  // map the new number is ignored.
  return numbers_.try_emplace(*profile, saturated(numbers_.size() + 1)).first->second;
}

}  // namespace tavolin::import::profiles
