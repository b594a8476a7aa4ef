#pragma once
// The values that cross the core library's boundary, as the application sees them: plain values that compare
// equal field by field, and the errors a call can end in. Their fields and cases follow the definitions in
// core/library/interface.cmake, in the same order, which is how they are decoded.

#include <cstdint>
#include <exception>
#include <string>
#include <variant>

namespace tavolin::client {

struct ArcSidebarExport {
  std::uint32_t spaces = 0;
  std::uint32_t pinnedTabs = 0;
  std::uint32_t folders = 0;
  std::uint32_t favorites = 0;
  std::uint32_t skipped = 0;
  std::string file;

  friend bool operator==(const ArcSidebarExport&, const ArcSidebarExport&) = default;
};

struct TabMemory {
  std::uint64_t id = 0;
  std::uint64_t memoryBytes = 0;
  std::uint64_t lastUsed = 0;

  friend bool operator==(const TabMemory&, const TabMemory&) = default;
};

struct Load {
  std::string url;
  friend bool operator==(const Load&, const Load&) = default;
};
struct NotAnAddress {
  friend bool operator==(const NotAnAddress&, const NotAnAddress&) = default;
};
using ResolvedAddress = std::variant<Load, NotAnAddress>;

// The declared error of readArcFolder. Its description is its full debug rendering, e.g.
// TavolinExporter.ArcSidebarError.NotReadable(reason: "permission denied"); it is not meant for users.
class ArcSidebarError : public std::exception {
 public:
  enum class Case : std::uint8_t { NoArcData, NotReadable, UnknownForm };

  static ArcSidebarError noArcData() { return ArcSidebarError(Case::NoArcData, {}); }
  static ArcSidebarError notReadable(std::string reason) {
    return ArcSidebarError(Case::NotReadable, std::move(reason));
  }
  static ArcSidebarError unknownForm(std::string detail) {
    return ArcSidebarError(Case::UnknownForm, std::move(detail));
  }
  // The error of a case and its payload, as decoded.
  static ArcSidebarError fromCase(Case kind) { return ArcSidebarError(kind, {}); }
  static ArcSidebarError fromCase(Case kind, std::string text) {
    return ArcSidebarError(kind, std::move(text));
  }

  Case kind() const { return case_; }
  // The reason of NotReadable or the detail of UnknownForm; empty for NoArcData.
  const std::string& text() const { return text_; }
  const std::string& description() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

  friend bool operator==(const ArcSidebarError& a, const ArcSidebarError& b) {
    return a.case_ == b.case_ && a.text_ == b.text_;
  }

 private:
  ArcSidebarError(Case kind, std::string text);

  Case case_;
  std::string text_;
  std::string description_;
};

// The declared error of bookmarksFromExport: the bytes are not a saved export file. Its description is its
// full debug rendering, e.g. TavolinExporter.ExportFileError.UnknownForm(detail: "not JSON (line 1, column
// 1)").
class ExportFileError : public std::exception {
 public:
  enum class Case : std::uint8_t { UnknownForm };

  static ExportFileError unknownForm(std::string detail) { return ExportFileError(std::move(detail)); }
  // The error of a case and its payload, as decoded.
  static ExportFileError fromCase(Case, std::string detail) { return ExportFileError(std::move(detail)); }

  Case kind() const { return Case::UnknownForm; }
  // What is wrong and where.
  const std::string& detail() const { return detail_; }
  const std::string& description() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

  friend bool operator==(const ExportFileError& a, const ExportFileError& b) {
    return a.detail_ == b.detail_;
  }

 private:
  explicit ExportFileError(std::string detail);

  std::string detail_;
  std::string description_;
};

// Everything else a core call can end in: an internal failure's message, a value that does not decode, an
// unknown outcome code, or a declared error from an operation that declares none.
class CoreInternalError : public std::exception {
 public:
  explicit CoreInternalError(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

}  // namespace tavolin::client
