#include "core/client/decoding.h"

#include "core/client/repaired_utf8.h"
#include "core/library/wire.h"
#include "core/support/huge_pages.h"

namespace tavolin_client {

namespace {

using tavolin_core::DecodeError;
using tavolin_core::Decoder;
using tavolin_core::Encoder;

template <class Decode>
auto whole(Bytes bytes, Decode&& decode) {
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

}  // namespace

std::string decodeText(Bytes bytes) {
  return whole(bytes, text);
}

ResolvedAddress decodeResolvedAddress(Bytes bytes) {
  return whole(bytes, [](Decoder& d) -> ResolvedAddress {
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

ArcSidebarExport decodeArcSidebarExport(Bytes bytes) {
  return whole(bytes, [](Decoder& d) {
    ArcSidebarExport exported;
    exported.spaces = d.u32();
    exported.pinnedTabs = d.u32();
    exported.folders = d.u32();
    exported.favorites = d.u32();
    exported.skipped = d.u32();
    const std::string_view file = d.bytes();
    exported.file.reserve(file.size());
    tavolin::prefer_huge_pages(exported.file.data(), exported.file.capacity());
    exported.file.assign(file);
    return exported;
  });
}

ArcSidebarError decodeArcSidebarError(Bytes bytes) {
  return whole(bytes, [](Decoder& d) {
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
  });
}

std::string decodeBytes(Bytes bytes) {
  return whole(bytes, [](Decoder& d) { return std::string(d.bytes()); });
}

ExportFileError decodeExportFileError(Bytes bytes) {
  return whole(bytes, [](Decoder& d) {
    if (d.u32() != 1) throw DecodeError("unknown ExportFileError case");
    return ExportFileError::unknownForm(text(d));
  });
}

std::vector<std::uint64_t> decodeIds(Bytes bytes) {
  return whole(bytes, [](Decoder& d) {
    std::vector<std::uint64_t> ids(d.count(sizeof(std::uint64_t)));
    for (std::uint64_t& id : ids) id = d.u64();
    return ids;
  });
}

std::string encodeText(std::string_view value) {
  return Encoder().text(value).take();
}

std::string encodeBytes(std::string_view value) {
  return Encoder().bytes(value).take();
}

std::string encodeTabs(const std::vector<TabMemory>& tabs) {
  Encoder encoder;
  encoder.u32(static_cast<std::uint32_t>(tabs.size()));
  for (const TabMemory& tab : tabs) encoder.u64(tab.id).u64(tab.memoryBytes).u64(tab.lastUsed);
  return encoder.take();
}

void checkOutcome(std::int8_t code, Bytes error, DeclaredError declared) {
  switch (code) {
    case TAVOLIN_CORE_SUCCESS:
      return;
    case TAVOLIN_CORE_DECLARED_ERROR:
      if (declared == DeclaredError::arcSidebar) throw decodeArcSidebarError(error);
      if (declared == DeclaredError::exportFile) throw decodeExportFileError(error);
      throw CoreInternalError("a declared error from an operation that declares none");
    case TAVOLIN_CORE_INTERNAL_FAILURE: {
      // The library sends no message only when it could not even allocate one.
      if (error.empty()) throw CoreInternalError("Unknown panic!");
      throw CoreInternalError(repairedUtf8({reinterpret_cast<const char*>(error.data()), error.size()}));
    }
    default:
      throw CoreInternalError("unknown call status " + std::to_string(code));
  }
}

}  // namespace tavolin_client
