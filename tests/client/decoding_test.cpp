// The client's decoding of what the library hands back, and the application-side records.

#include "core/client/decoding.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "core/boundary/codec.h"
#include "core/client/repaired_utf8.h"
#include "core/wire/wire.h"
#include "record_hashes.h"

namespace {

using tavolin::client::ArcSidebarError;
using tavolin::client::ClientSource;
using tavolin::client::CoreInternalError;
using tavolin::wire::Encoder;

namespace boundary = tavolin::boundary;
namespace wire = tavolin::wire;

// The decodings of the values crossing the boundary, as the client's generated calls make them.
tavolin::client::ArcSidebarExport decodeArcSidebarExport(tavolin::client::Bytes bytes) {
  // decodeWhole hands the decoder a source over all the bytes and also requires that the value
  // uses them up; either failure surfaces as CoreInternalError.
  return tavolin::client::decodeWhole(
      bytes, [](ClientSource& source) { return boundary::decode_arc_sidebar_export(source); });
}
// This overload reads from a source that is already open, as checkOutcome needs, and wraps the
// decoded cases in the exception type. The overload taking bytes adds the check for leftovers.
ArcSidebarError decodeArcSidebarError(ClientSource& source) {
  return ArcSidebarError(boundary::decode_arc_sidebar_error(source));
}
ArcSidebarError decodeArcSidebarError(tavolin::client::Bytes bytes) {
  return tavolin::client::decodeWhole(bytes,
                                      [](ClientSource& source) { return decodeArcSidebarError(source); });
}
// Split like the pair for ArcSidebarError: one overload for a source handed over by checkOutcome,
// one for a complete buffer.
tavolin::client::ExportFileError decodeExportFileError(ClientSource& source) {
  return tavolin::client::ExportFileError(boundary::decode_export_file_error(source));
}
tavolin::client::ExportFileError decodeExportFileError(tavolin::client::Bytes bytes) {
  return tavolin::client::decodeWhole(bytes,
                                      [](ClientSource& source) { return decodeExportFileError(source); });
}
tavolin::client::ResolvedAddress decodeResolvedAddress(tavolin::client::Bytes bytes) {
  return tavolin::client::decodeWhole(
      bytes, [](ClientSource& source) { return boundary::decode_resolved_address(source); });
}
std::vector<std::uint64_t> decodeIds(tavolin::client::Bytes bytes) {
  // The 8 is the encoded size of one id. The ids are read one after another from the same source,
  // so they keep their order.
  return tavolin::client::decodeWhole(bytes, [](ClientSource& source) {
    return wire::decode_list<std::uint64_t>(source, 8, [&] { return source.u64(); });
  });
}
std::string decodeText(tavolin::client::Bytes bytes) {
  return tavolin::client::decodeWhole(bytes, [](ClientSource& source) { return source.text(); });
}

// The outcome of an operation declaring ArcSidebarError, ExportFileError, or no error.
enum class DeclaredError { none, arcSidebar, exportFile };
// The using declaration inside hides this function's own name, so the calls below reach the
// client's checkOutcome instead of recursing. The client takes the decoder for the declared error
// as its last argument.
void checkOutcome(std::int8_t code, tavolin::client::Bytes error, DeclaredError declared) {
  using tavolin::client::checkOutcome;
  switch (declared) {
    case DeclaredError::none:
      // Without a decoder the operation declares no error, so a declared-error code is itself
      // treated as an internal error.
      return checkOutcome(code, error, nullptr);
    case DeclaredError::arcSidebar:
      return checkOutcome(code, error, [](ClientSource& source) { return decodeArcSidebarError(source); });
    case DeclaredError::exportFile:
      return checkOutcome(code, error, [](ClientSource& source) { return decodeExportFileError(source); });
  }
}

// Borrows the string's bytes without copying; the string must live until decoding is done.
tavolin::client::Bytes bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The message of the CoreInternalError the call throws, or "(no error)".
template <class Call>
std::string internal_error_of(Call&& call) {
  // Only CoreInternalError is turned into text. A declared error thrown instead passes through and
  // fails the test, so the two kinds can't be confused.
  try {
    call();
  } catch (const CoreInternalError& error) {
    return error.message();
  }
  return "(no error)";
}

TEST(Decoding, ValuesThatDoNotDecodeAreInternalErrors) {
  // Five counts, then the file as a byte string: the order in which the record is decoded.
  const std::string record = Encoder().u32(1).u32(2).u32(3).u32(4).u32(5).bytes("{}").take();
  struct Row {
    const char* name;
    // The lambdas capture record by reference and run only in the loop below, while it is still
    // alive.
    std::function<void()> decode;
    const char* message;
  };
  const std::string prefix = "a value from the core does not decode: ";
  // A null message marks the row that must decode, which shows that the cut and lengthened records
  // fail for their change alone. The five counts take 20 bytes, so cutting at 21 leaves one byte
  // of the file's length. Cases are numbered from 1, so 0 is as unknown as 4; case 2 exists for
  // ArcSidebarError but not for ExportFileError. The last row announces 5 bytes of text and holds
  // 3.
  const Row rows[] = {
      {"record", [&] { decodeArcSidebarExport(bytes_of(record)); }, nullptr},
      {"record cut short", [&] { decodeArcSidebarExport(bytes_of(record.substr(0, 21))); },
       "value is shorter than announced"},
      {"record with a byte left over", [&] { decodeArcSidebarExport(bytes_of(record + "!")); },
       "bytes left over after the value"},
      {"unknown error case", [&] { decodeArcSidebarError(bytes_of(Encoder().u32(4).take())); },
       "unknown ArcSidebarError case"},
      {"error case zero", [&] { decodeArcSidebarError(bytes_of(Encoder().u32(0).take())); },
       "unknown ArcSidebarError case"},
      {"unknown export file error case",
       [&] { decodeExportFileError(bytes_of(Encoder().u32(2).text("x").take())); },
       "unknown ExportFileError case"},
      {"unknown address case", [&] { decodeResolvedAddress(bytes_of(Encoder().u32(3).take())); },
       "unknown ResolvedAddress case"},
      {"ids announcing more than they hold",
       [&] { decodeIds(bytes_of(Encoder().u32(3).u64(1).u64(2).take())); },
       "value is shorter than announced"},
      {"text longer than the buffer", [&] { decodeText(bytes_of(Encoder().u32(5).take() + "abc")); },
       "value is shorter than announced"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The prefix is joined only when there is a message, since a null pointer can't be appended to
    // a string.
    EXPECT_EQ(internal_error_of(row.decode), row.message ? prefix + row.message : "(no error)");
  }
}

TEST(Decoding, DecodedValuesCarryEveryField) {
  // Each count differs, so swapped fields would show, and the last is the largest a u32 holds. The
  // file has a NUL in the middle and is given its length of 3, so decoding must go by length.
  const auto exported = decodeArcSidebarExport(
      bytes_of(Encoder().u32(1).u32(2).u32(3).u32(4).u32(4294967295u).bytes(std::string("a\0b", 3)).take()));
  EXPECT_EQ(exported, (tavolin::client::ArcSidebarExport{1, 2, 3, 4, 4294967295u, std::string("a\0b", 3)}));
  EXPECT_EQ(decodeResolvedAddress(bytes_of(Encoder().u32(1).text("http://x.test").take())),
            tavolin::client::ResolvedAddress(tavolin::client::resolved_address::Load{"http://x.test"}));
  EXPECT_EQ(decodeResolvedAddress(bytes_of(Encoder().u32(2).take())),
            tavolin::client::ResolvedAddress(tavolin::client::resolved_address::NotAnAddress{}));
  // The second id has only its top bit set, which would come out wrong if it passed through a
  // signed or 32-bit number.
  EXPECT_EQ(decodeIds(bytes_of(Encoder().u32(2).u64(9).u64(1ull << 63).take())),
            (std::vector<std::uint64_t>{9, 1ull << 63}));
  // A count of 0 with nothing after it is a complete value, not one cut short.
  EXPECT_EQ(decodeIds(bytes_of(Encoder().u32(0).take())), std::vector<std::uint64_t>{});
}

TEST(Decoding, OutcomeCodes) {
  using enum DeclaredError;
  const std::string not_readable = Encoder().u32(2).text("permission denied").take();
  // On success the error is left alone: no bytes at all would not decode as an ArcSidebarError,
  // yet nothing is thrown.
  EXPECT_NO_THROW(checkOutcome(TAVOLIN_CORE_SUCCESS, {}, arcSidebar));
  try {
    // The error bytes decode to case 2 with its reason, and the client throws that as the declared
    // type.
    checkOutcome(TAVOLIN_CORE_DECLARED_ERROR, bytes_of(not_readable), arcSidebar);
    ADD_FAILURE() << "a declared error must be thrown";
  } catch (const ArcSidebarError& error) {
    EXPECT_EQ(error, ArcSidebarError::notReadable("permission denied"));
  }
  const std::string unknown_form = Encoder().u32(1).text("not JSON (line 1, column 0)").take();
  try {
    // Case 1 means UnknownForm here, while in ArcSidebarError it is the case without data, so the
    // decoder has to match the operation.
    checkOutcome(TAVOLIN_CORE_DECLARED_ERROR, bytes_of(unknown_form), exportFile);
    ADD_FAILURE() << "a declared error must be thrown";
  } catch (const tavolin::client::ExportFileError& error) {
    EXPECT_EQ(std::get<tavolin::client::export_file_error::UnknownForm>(error.value()).detail,
              "not JSON (line 1, column 0)");
  }
  // The same bytes that gave a proper error above are refused when the operation declares none;
  // the code is at fault, not the encoding.
  EXPECT_EQ(
      internal_error_of([&] { checkOutcome(TAVOLIN_CORE_DECLARED_ERROR, bytes_of(not_readable), none); }),
      "a declared error from an operation that declares none");
  // The message of an internal failure is raw text without a length in front. Its bytes may be
  // ill-formed, so 0xFF becomes U+FFFD, written EF BF BD in UTF-8.
  EXPECT_EQ(internal_error_of(
                [&] { checkOutcome(TAVOLIN_CORE_INTERNAL_FAILURE, bytes_of("boom \xFF"), arcSidebar); }),
            "boom \xEF\xBF\xBD");
  // With no message bytes a fixed text stands in, so the exception's message isn't empty.
  EXPECT_EQ(internal_error_of([&] { checkOutcome(TAVOLIN_CORE_INTERNAL_FAILURE, {}, arcSidebar); }),
            "Unknown panic!");
  // A code outside the three known ones is reported with its number.
  EXPECT_EQ(internal_error_of([&] { checkOutcome(-1, {}, arcSidebar); }), "unknown call status -1");
}

TEST(RepairedUtf8, IllFormedSequencesBecomeReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  struct Row {
    const char* name;
    std::string in;
    std::string out;
  };
  // A cut-off sequence whose bytes so far are a valid beginning, such as E2 82, becomes one
  // replacement character. Where the second byte can't follow the first, each byte is replaced on
  // its own: ED A0 80 gives three and F4 90 80 80 gives four. The byte after a broken sequence is
  // kept, as the z shows. The lone continuation row splits its literal because "\x80b" would be
  // read as one longer hex escape.
  const Row rows[] = {
      {"ascii", "plain", "plain"},
      {"well formed", "caf\xC3\xA9 \xF0\x9F\x8F\xA1", "caf\xC3\xA9 \xF0\x9F\x8F\xA1"},
      {"lone continuation",
       "a\x80"
       "b",
       "a" + r + "b"},
      {"truncated at the end", "ab\xE2\x82", "ab" + r},
      {"truncated before ascii", "\xE2\x82z", r + "z"},
      {"overlong", "\xC0\xAF", r + r},
      {"surrogate", "\xED\xA0\x80", r + r + r},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"invalid lead", "\xFF", r},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(tavolin::client::repairedUtf8(row.in), row.out);
  }
}

TEST(ArcSidebarError, DescriptionIsTheFullDebugRendering) {
  // what() gives the same kind of text as description(), and a case without data is rendered
  // without parentheses.
  EXPECT_STREQ(ArcSidebarError::noArcData().what(), "TavolinExporter.ArcSidebarError.NoArcData");
  EXPECT_EQ(ArcSidebarError::notReadable("permission denied").description(),
            "TavolinExporter.ArcSidebarError.NotReadable(reason: \"permission denied\")");
  EXPECT_EQ(ArcSidebarError::unknownForm("not JSON (line 1, column 0)").description(),
            "TavolinExporter.ArcSidebarError.UnknownForm(detail: \"not JSON (line 1, column 0)\")");
  EXPECT_EQ(ArcSidebarError::unknownForm("a \"b\" \\").description(),
            "TavolinExporter.ArcSidebarError.UnknownForm(detail: \"a \\\"b\\\" \\\\\")");
}

TEST(ExportFileError, DescriptionIsTheFullDebugRendering) {
  // The apostrophe in the detail is left as it is; only the type and case names differ from the
  // rendering above.
  EXPECT_STREQ(
      tavolin::client::ExportFileError::unknownForm("spaces isn't a list (line 5, column 13)").what(),
      "TavolinExporter.ExportFileError.UnknownForm(detail: \"spaces isn't a list (line 5, column 13)\")");
}

TEST(Records, EqualValuesHashAlike) {
  const tavolin::client::ArcSidebarExport a{1, 2, 3, 4, 5, "{}"};
  tavolin::client::ArcSidebarExport b = a;
  // Equal records must hash alike, or a hashed container could hold both. After skipped changes
  // only inequality is checked, because unequal records may still share a hash.
  EXPECT_EQ(std::hash<tavolin::client::ArcSidebarExport>{}(a),
            std::hash<tavolin::client::ArcSidebarExport>{}(b));
  b.skipped = 6;
  EXPECT_NE(a, b);
  // The repeated {1, 2, 3} collapses into one entry, while {3, 2, 1} has the same numbers in other
  // fields and stays apart, leaving two.
  std::unordered_set<tavolin::client::TabMemory> tabs{{1, 2, 3}, {1, 2, 3}, {3, 2, 1}};
  EXPECT_EQ(tabs.size(), 2u);
}

}  // namespace
