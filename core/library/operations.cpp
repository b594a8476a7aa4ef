// The parts of every operation's call that need no template: the failure, the result's room, its release.

#include "core/library/operations.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/support/huge_pages.h"

namespace tavolin::library {

void set_failure(TavolinCoreStatus* status, std::string_view message) noexcept {
  status->code = TAVOLIN_CORE_INTERNAL_FAILURE;
  if (message.empty()) message = "Unknown panic!";
  auto* data = static_cast<std::uint8_t*>(std::malloc(message.size()));
  if (data == nullptr) {
    status->error = {nullptr, 0};  // no memory even for the message: the code alone tells the caller
    return;
  }
  std::memcpy(data, message.data(), message.size());
  status->error = {data, message.size()};
}

std::uint8_t* allocate_result(std::size_t size) {
  auto* data = static_cast<std::uint8_t*>(tavolin::allocate_for_filling(size));
  if (data == nullptr) throw std::bad_alloc();
  return data;
}

void free_buffer(TavolinCoreBuffer buffer) {
  std::free(buffer.data);
}

}  // namespace tavolin::library
