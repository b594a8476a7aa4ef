// A stand-in for libtavolin_core with the right contract version and checksums whose read_arc_folder and
// arc_folder_in_home misbehave as TAVOLIN_FAKE_CORE says, so the client's handling of a faulty library is
// tested through its real call path:
//   internal-failure  read_arc_folder fails internally with a message
//   silent-failure    read_arc_folder fails internally with no message buffer
//   unknown-status    read_arc_folder reports an outcome code that does not exist
//   short-value       read_arc_folder returns a record cut short
//   left-over         read_arc_folder returns a record with a byte too many
//   unknown-case      read_arc_folder declares an error of a case that does not exist
//   bad-text          read_arc_folder declares UnknownForm with ill-formed UTF-8
//   declared-home     arc_folder_in_home declares an error, which it has none of
//   held              read_arc_folder never returns, as over a stalled network folder
// Anything else, or unset: behaves like the real library for these two operations.

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "core/wire/wire.h"
#include "tavolin_core.h"
#include "tavolin_core_interface.h"

namespace {

using tavolin::wire::Encoder;

std::string_view mode() {
  const char* value = std::getenv("TAVOLIN_FAKE_CORE");
  return value != nullptr ? value : "";
}

TavolinCoreBuffer buffer(const std::string& bytes) {
  auto* data = static_cast<std::uint8_t*>(std::malloc(bytes.size() + 1));
  std::memcpy(data, bytes.data(), bytes.size());
  return {data, bytes.size()};
}

std::string record() {
  return Encoder().u32(1).u32(2).u32(3).u32(4).u32(5).bytes("{}").take();
}

}  // namespace

extern "C" {

uint32_t tavolin_core_contract_version(void) {
  return TAVOLIN_CORE_CONTRACT_VERSION;
}
#define TAVOLIN_CHECKSUM_FUNCTION(operation, OPERATION) \
  uint16_t tavolin_core_checksum_##operation(void) {    \
    return TAVOLIN_CORE_CHECKSUM_##OPERATION;           \
  }
TAVOLIN_CORE_OPERATIONS(TAVOLIN_CHECKSUM_FUNCTION)
#undef TAVOLIN_CHECKSUM_FUNCTION

TavolinCoreBuffer tavolin_core_arc_folder_in_home(TavolinCoreStatus* status) {
  *status = {TAVOLIN_CORE_SUCCESS, {nullptr, 0}};
  if (mode() == "declared-home") {
    status->code = TAVOLIN_CORE_DECLARED_ERROR;
    status->error = buffer(Encoder().u32(1).take());
    return {nullptr, 0};
  }
  return buffer(Encoder().text("Library/Application Support/Arc").take());
}

TavolinCoreBuffer tavolin_core_read_arc_folder(TavolinCoreBytes, TavolinCoreStatus* status) {
  *status = {TAVOLIN_CORE_SUCCESS, {nullptr, 0}};
  const std::string_view how = mode();
  while (how == "held") std::this_thread::sleep_for(std::chrono::hours(1));
  if (how == "internal-failure") {
    status->code = TAVOLIN_CORE_INTERNAL_FAILURE;
    status->error = buffer("index out of range");
    return {nullptr, 0};
  }
  if (how == "silent-failure") {
    status->code = TAVOLIN_CORE_INTERNAL_FAILURE;
    return {nullptr, 0};
  }
  if (how == "unknown-status") {
    status->code = 7;
    return {nullptr, 0};
  }
  if (how == "short-value") return buffer(record().substr(0, 10));
  if (how == "left-over") return buffer(record() + "x");
  if (how == "unknown-case" || how == "bad-text") {
    status->code = TAVOLIN_CORE_DECLARED_ERROR;
    status->error =
        buffer(how == "unknown-case" ? Encoder().u32(4).take() : Encoder().u32(3).text("caf\xC3").take());
    return {nullptr, 0};
  }
  return buffer(record());
}

TavolinCoreBuffer tavolin_core_core_version(TavolinCoreStatus* status) {
  *status = {TAVOLIN_CORE_SUCCESS, {nullptr, 0}};
  return buffer(Encoder().text("0.1.0").take());
}
TavolinCoreBuffer tavolin_core_resolve_address(TavolinCoreBytes, TavolinCoreStatus* status) {
  *status = {TAVOLIN_CORE_SUCCESS, {nullptr, 0}};
  return buffer(Encoder().u32(2).take());
}
TavolinCoreBuffer tavolin_core_sidebar_file_extension(TavolinCoreStatus* status) {
  *status = {TAVOLIN_CORE_SUCCESS, {nullptr, 0}};
  return buffer(Encoder().text("json").take());
}
TavolinCoreBuffer tavolin_core_select_tabs_to_rest(TavolinCoreBytes, uint64_t, TavolinCoreStatus* status) {
  *status = {TAVOLIN_CORE_SUCCESS, {nullptr, 0}};
  return buffer(Encoder().u32(0).take());
}

void tavolin_core_buffer_free(TavolinCoreBuffer b) {
  std::free(b.data);
}

}  // extern "C"
