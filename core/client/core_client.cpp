#include "core/client/core_client.h"

#include <memory>
#include <span>

#include "core/client/compatibility.h"
#include "core/client/fatal.h"
#include "core/client/repaired_utf8.h"
#include "core/library/tavolin_core.h"
#include "core/library/wire.h"

namespace tavolin_client {

namespace {

using tavolin_core::wire::DecodeError;
using tavolin_core::wire::Decoder;
using tavolin_core::wire::Encoder;

// A buffer the library handed out, released when it goes out of scope.
struct OwnedBuffer {
  TavolinCoreBuffer buffer;
  explicit OwnedBuffer(TavolinCoreBuffer b) : buffer(b) {}
  OwnedBuffer(const OwnedBuffer&) = delete;
  OwnedBuffer& operator=(const OwnedBuffer&) = delete;
  ~OwnedBuffer() { tavolin_core_buffer_free(buffer); }
  std::span<const std::uint8_t> bytes() const { return {buffer.data, buffer.length}; }
};

// Decodes a whole buffer; a buffer that does not hold exactly one value is an internal error of the core.
template <class Decode>
auto decoded(std::span<const std::uint8_t> bytes, Decode&& decode) {
  try {
    Decoder decoder(bytes);
    auto value = decode(decoder);
    decoder.finish();
    return value;
  } catch (const DecodeError& error) {
    throw CoreInternalError(std::string("a value from the core does not decode: ") + error.what());
  }
}

std::string text(Decoder& d) {
  return repairedUtf8(d.text());
}

ArcSidebarError arcSidebarError(Decoder& d) {
  switch (d.u32()) {
    case 1:
      return ArcSidebarError::noArcData();
    case 2:
      return ArcSidebarError::notReadable(text(d));
    case 3:
      return ArcSidebarError::unknownForm(text(d));
    default:
      throw DecodeError("unknown ArcSidebarError case");
  }
}

// One call: checks compatibility first, then runs `invoke`, decoding its outcome. A declared error is thrown
// as `declared` decodes it; every other failure as CoreInternalError.
template <class Invoke, class DecodeResult, class DecodeDeclared>
auto call(Invoke&& invoke, DecodeResult&& decode_result, DecodeDeclared&& decode_declared) {
  ensureCompatible();
  TavolinCoreStatus status{TAVOLIN_CORE_SUCCESS, {nullptr, 0}};
  const OwnedBuffer result(invoke(&status));
  const OwnedBuffer error(status.error);
  switch (status.code) {
    case TAVOLIN_CORE_SUCCESS:
      return decoded(result.bytes(), decode_result);
    case TAVOLIN_CORE_DECLARED_ERROR:
      throw decoded(error.bytes(), decode_declared);
    case TAVOLIN_CORE_INTERNAL_FAILURE: {
      const auto message = error.bytes();
      throw CoreInternalError(repairedUtf8({reinterpret_cast<const char*>(message.data()), message.size()}));
    }
    default:
      throw CoreInternalError("unknown call status " + std::to_string(status.code));
  }
}

// For the operations that declare no error: any failure stops the process.
template <class Invoke, class DecodeResult>
auto infallible(const char* operation, Invoke&& invoke, DecodeResult&& decode_result) {
  try {
    return call(invoke, decode_result, [](Decoder&) -> CoreInternalError {
      throw CoreInternalError("a declared error from an operation that declares none");
    });
  } catch (const CoreInternalError& error) {
    fatal(std::string(operation) + ": " + error.message());
  }
}

// Arguments are encoded into a buffer that lives for the call.
struct Argument {
  std::string bytes;
  TavolinCoreBytes view() const {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
  }
};

Argument textArgument(std::string_view value) {
  return {Encoder().text(value).take()};
}

}  // namespace

std::string coreVersion() {
  return infallible("coreVersion", tavolin_core_core_version, text);
}

ResolvedAddress resolveAddress(std::string_view input) {
  const Argument argument = textArgument(input);
  return infallible(
      "resolveAddress",
      [&](TavolinCoreStatus* s) { return tavolin_core_resolve_address(argument.view(), s); },
      [](Decoder& d) -> ResolvedAddress {
        switch (d.u32()) {
          case 1:
            return Load{text(d)};
          case 2:
            return NotAnAddress{};
          default:
            throw DecodeError("unknown ResolvedAddress case");
        }
      });
}

std::string arcFolderInHome() {
  return infallible("arcFolderInHome", tavolin_core_arc_folder_in_home, text);
}

ArcSidebarExport readArcFolder(std::string_view folder) {
  const Argument argument = textArgument(folder);
  return call([&](TavolinCoreStatus* s) { return tavolin_core_read_arc_folder(argument.view(), s); },
              [](Decoder& d) {
                ArcSidebarExport exported;
                exported.spaces = d.u32();
                exported.pinnedTabs = d.u32();
                exported.folders = d.u32();
                exported.favorites = d.u32();
                exported.skipped = d.u32();
                exported.file = std::string(d.bytes());
                return exported;
              },
              arcSidebarError);
}

std::string sidebarFileExtension() {
  return infallible("sidebarFileExtension", tavolin_core_sidebar_file_extension, text);
}

std::vector<std::uint64_t> selectTabsToRest(const std::vector<TabMemory>& tabs, std::uint64_t budgetBytes) {
  Encoder encoder;
  encoder.u32(static_cast<std::uint32_t>(tabs.size()));
  for (const TabMemory& tab : tabs) encoder.u64(tab.id).u64(tab.memoryBytes).u64(tab.lastUsed);
  const Argument argument{encoder.take()};
  return infallible(
      "selectTabsToRest",
      [&](TavolinCoreStatus* s) { return tavolin_core_select_tabs_to_rest(argument.view(), budgetBytes, s); },
      [](Decoder& d) {
        std::vector<std::uint64_t> ids(d.count(sizeof(std::uint64_t)));
        for (std::uint64_t& id : ids) id = d.u64();
        return ids;
      });
}

}  // namespace tavolin_client
