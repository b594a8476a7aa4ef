// The operations behind the C interface: each decodes its arguments, runs, and encodes its outcome. Whatever
// an operation throws becomes an internal failure here, so nothing but a status ever leaves the library.

#include "core/library/operations.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/address/resolve_address.h"
#include "core/library/bookmarks_from_export.h"
#include "core/library/constants.h"
#include "core/library/read_arc_folder.h"
#include "core/library/wire.h"
#include "core/memory/select_tabs_to_rest.h"
#include "core/support/huge_pages.h"

namespace tavolin_core {

namespace {

TavolinCoreBuffer to_buffer(std::string_view bytes) {
  if (bytes.empty()) return {nullptr, 0};
  auto* data = static_cast<std::uint8_t*>(std::malloc(bytes.size()));
  if (data == nullptr) throw std::bad_alloc();
  std::memcpy(data, bytes.data(), bytes.size());
  return {data, bytes.size()};
}

void set_failure(TavolinCoreStatus* status, std::string_view message) noexcept {
  status->code = TAVOLIN_CORE_INTERNAL_FAILURE;
  try {
    status->error = to_buffer(message.empty() ? "Unknown panic!" : message);
  } catch (...) {
    status->error = {nullptr, 0};  // no memory even for the message: the code alone tells the caller
  }
}

// The encoded outcome of a read: the five counts and the export, written once into the buffer the caller
// receives, since the export can be tens of megabytes.
TavolinCoreBuffer encoded_export(const import::ArcSidebarExport& exported) {
  if (exported.file.size() > UINT32_MAX) throw std::length_error("value too long for the interface");
  const std::string head = Encoder()
                               .u32(exported.spaces)
                               .u32(exported.pinnedTabs)
                               .u32(exported.folders)
                               .u32(exported.favorites)
                               .u32(exported.skipped)
                               .u32(static_cast<std::uint32_t>(exported.file.size()))
                               .take();
  const std::size_t size = head.size() + exported.file.size();
  auto* data = static_cast<std::uint8_t*>(tavolin::allocate_for_filling(size));
  if (data == nullptr) throw std::bad_alloc();
  std::memcpy(data, head.data(), head.size());
  std::memcpy(data + head.size(), exported.file.data(), exported.file.size());
  return {data, size};
}

// Runs the operation, which returns its encoded result (or the buffer holding it) or sets a declared error in
// the status.
template <class Operation>
TavolinCoreBuffer call(TavolinCoreStatus* status, Operation&& operation) noexcept {
  *status = {TAVOLIN_CORE_SUCCESS, {nullptr, 0}};
  try {
    if constexpr (std::is_same_v<decltype(operation(*status)), TavolinCoreBuffer>) {
      return operation(*status);
    } else {
      return to_buffer(operation(*status));
    }
  } catch (const std::exception& failure) {
    set_failure(status, failure.what());
  } catch (...) {
    set_failure(status, "Unknown panic!");
  }
  return {nullptr, 0};
}

// Decodes one argument; a buffer that does not decode is reported under the argument's name.
template <class Decode>
auto argument(const char* name, TavolinCoreBytes bytes, Decode&& decode) {
  try {
    Decoder decoder(std::span<const std::uint8_t>(bytes.data, bytes.length));
    auto value = decode(decoder);
    decoder.finish();
    return value;
  } catch (const DecodeError& error) {
    throw std::runtime_error(std::string("Failed to convert arg '") + name + "': " + error.what());
  }
}

std::string text_argument(const char* name, TavolinCoreBytes bytes) {
  return argument(name, bytes, [](Decoder& d) { return std::string(d.text()); });
}

std::string encoded_text(std::string_view text) {
  return Encoder().text(text).take();
}

std::string encoded_error(const import::ArcSidebarError& error) {
  using namespace import;
  Encoder encoder;
  encoder.u32(static_cast<std::uint32_t>(error.index() + 1));
  if (const auto* readable = std::get_if<NotReadable>(&error)) encoder.text(readable->reason);
  if (const auto* form = std::get_if<UnknownForm>(&error)) encoder.text(form->detail);
  return encoder.take();
}

}  // namespace

TavolinCoreBuffer call_core_version(TavolinCoreStatus* status) {
  return call(status, [](TavolinCoreStatus&) { return encoded_text(core_version()); });
}

TavolinCoreBuffer call_resolve_address(TavolinCoreBytes input, TavolinCoreStatus* status) {
  return call(status, [&](TavolinCoreStatus&) {
    using namespace address;
    const ResolvedAddress resolved = resolve_address(text_argument("input", input));
    Encoder encoder;
    encoder.u32(static_cast<std::uint32_t>(resolved.index() + 1));
    if (const auto* load = std::get_if<Load>(&resolved)) encoder.text(load->url);
    return encoder.take();
  });
}

TavolinCoreBuffer call_arc_folder_in_home(TavolinCoreStatus* status) {
  return call(status, [](TavolinCoreStatus&) { return encoded_text(arc_folder_in_home()); });
}

TavolinCoreBuffer call_read_arc_folder(TavolinCoreBytes folder, TavolinCoreStatus* status) {
  return call(status, [&](TavolinCoreStatus& outcome) {
    auto result = import::read_arc_folder(text_argument("folder", folder));
    if (!result) {
      outcome.error = to_buffer(encoded_error(result.error()));
      outcome.code = TAVOLIN_CORE_DECLARED_ERROR;
      return TavolinCoreBuffer{nullptr, 0};
    }
    return encoded_export(result.value());
  });
}

TavolinCoreBuffer call_sidebar_file_extension(TavolinCoreStatus* status) {
  return call(status, [](TavolinCoreStatus&) { return encoded_text(sidebar_file_extension()); });
}

TavolinCoreBuffer call_select_tabs_to_rest(TavolinCoreBytes tabs, uint64_t budget_bytes,
                                           TavolinCoreStatus* status) {
  return call(status, [&](TavolinCoreStatus&) {
    using memory::budget::TabMemory;
    auto list = argument("tabs", tabs, [](Decoder& d) {
      std::vector<TabMemory> decoded(d.count(3 * sizeof(std::uint64_t)));
      for (TabMemory& tab : decoded) tab = TabMemory{d.u64(), d.u64(), d.u64()};
      return decoded;
    });
    const auto chosen = memory::budget::select_tabs_to_rest(std::move(list), budget_bytes);
    Encoder encoder;
    encoder.u32(static_cast<std::uint32_t>(chosen.size()));
    for (const std::uint64_t id : chosen) encoder.u64(id);
    return encoder.take();
  });
}

TavolinCoreBuffer call_bookmarks_from_export(TavolinCoreBytes export_file, TavolinCoreStatus* status) {
  return call(status, [&](TavolinCoreStatus& outcome) {
    const std::string bytes =
        argument("exportFile", export_file, [](Decoder& d) { return std::string(d.bytes()); });
    auto result = import::bookmarks_from_export(bytes);
    if (!result) {
      outcome.error = to_buffer(Encoder().u32(1).text(result.error().detail).take());
      outcome.code = TAVOLIN_CORE_DECLARED_ERROR;
      return std::string();
    }
    return Encoder().bytes(result.value()).take();
  });
}

void free_buffer(TavolinCoreBuffer buffer) {
  std::free(buffer.data);
}

}  // namespace tavolin_core
