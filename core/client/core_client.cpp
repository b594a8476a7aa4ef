/*
 * Runs the core library's operations through one path. An argument that needs encoding is turned
 * into a local string, the C function gets a view of it and a status to fill, and the returned
 * buffer is decoded into an application value. Operations with a declared error use call and let
 * it reach the caller; the others use infallible, which turns an internal failure into a process
 * stop. Both buffers of a call are freed once decoding ends, so a decoded value must own its data.
 */
#include "core/client/core_client.h"

#include "core/client/compatibility.h"
#include "core/client/decoding.h"
#include "core/client/fatal.h"
#include "core/library/tavolin_core.h"

namespace tavolin_client {

namespace {

// A buffer the library handed out, released when it goes out of scope.
class OwnedBuffer {
 public:
  explicit OwnedBuffer(TavolinCoreBuffer buffer) : buffer_(buffer) {}
  // A copy would free the same buffer a second time.
  OwnedBuffer(const OwnedBuffer&) = delete;
  OwnedBuffer& operator=(const OwnedBuffer&) = delete;
  ~OwnedBuffer() { tavolin_core_buffer_free(buffer_); }
  Bytes bytes() const { return {buffer_.data, buffer_.length}; }

 private:
  TavolinCoreBuffer buffer_;
};

// Borrows the string's bytes, so the string must outlive the C call unchanged; the wrappers below
// keep it in a local for that.
TavolinCoreBytes view(const std::string& encoded) {
  return {reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size()};
}

// One call: the compatibility check first, then the call, then its outcome decoded.
template <class Invoke, class Decode>
auto call(DeclaredError declared, Invoke&& invoke, Decode&& decode) {
  ensureCompatible();
  TavolinCoreStatus status{TAVOLIN_CORE_SUCCESS, {nullptr, 0}};
  const OwnedBuffer result(invoke(&status));
  // Taken over only after invoke has filled the status, and before anything can throw, so both
  // buffers are released on every way out.
  const OwnedBuffer error(status.error);
  checkOutcome(status.code, error.bytes(), declared);
  return decode(result.bytes());
}

// For the operations that declare no error: any failure stops the process.
template <class Invoke, class Decode>
auto infallible(const char* operation, Invoke&& invoke, Decode&& decode) {
  try {
    return call(DeclaredError::none, invoke, decode);
  } catch (const CoreInternalError& error) {
    // The operation's name goes before the message; fatal does not return, so no value is needed
    // here.
    fatal(std::string(operation) + ": " + error.message());
  }
}

}  // namespace

std::string coreVersion() {
  // A function without arguments takes just the status pointer, so it serves as invoke itself.
  return infallible("coreVersion", tavolin_core_core_version, decodeText);
}

ResolvedAddress resolveAddress(std::string_view input) {
  const std::string argument = encodeText(input);
  return infallible(
      "resolveAddress", [&](TavolinCoreStatus* s) { return tavolin_core_resolve_address(view(argument), s); },
      decodeResolvedAddress);
}

std::string arcFolderInHome() {
  return infallible("arcFolderInHome", tavolin_core_arc_folder_in_home, decodeText);
}

ArcSidebarExport readArcFolder(std::string_view folder) {
  const std::string argument = encodeText(folder);
  return call(
      DeclaredError::arcSidebar,
      [&](TavolinCoreStatus* s) { return tavolin_core_read_arc_folder(view(argument), s); },
      decodeArcSidebarExport);
}

std::string sidebarFileExtension() {
  return infallible("sidebarFileExtension", tavolin_core_sidebar_file_extension, decodeText);
}

std::vector<std::uint64_t> selectTabsToRest(const std::vector<TabMemory>& tabs, std::uint64_t budgetBytes) {
  const std::string argument = encodeTabs(tabs);
  return infallible(
      "selectTabsToRest",
      [&](TavolinCoreStatus* s) { return tavolin_core_select_tabs_to_rest(view(argument), budgetBytes, s); },
      decodeIds);
}

std::string bookmarksFromExport(std::string_view exportFile) {
  const std::string argument = encodeBytes(exportFile);
  return call(
      DeclaredError::exportFile,
      [&](TavolinCoreStatus* s) { return tavolin_core_bookmarks_from_export(view(argument), s); },
      decodeBytes);
}

}  // namespace tavolin_client
