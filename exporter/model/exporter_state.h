#pragma once
// Where the exporter stands: one of six states, four of them with a payload.

#include <QString>
#include <QUrl>
#include <variant>

namespace tavolin::exporter::state {

struct Saved {
  QUrl url;  // the file written
  friend bool operator==(const Saved&, const Saved&) = default;
};
struct NoArcData {
  bool arcInstalled = false;
  friend bool operator==(const NoArcData&, const NoArcData&) = default;
};
struct SaveFailed {
  QString reason;  // the platform's description
  friend bool operator==(const SaveFailed&, const SaveFailed&) = default;
};
struct Reading {
  friend bool operator==(const Reading&, const Reading&) = default;
};
struct Found {
  friend bool operator==(const Found&, const Found&) = default;
};
struct UnknownForm {
  // Why the sidebar read gave nothing: a form this version doesn't know, a file larger than the exporter
  // reads, or a damaged file.
  enum class Why { unknownForm, tooLarge, damaged };
  Why why = Why::unknownForm;
  friend bool operator==(const UnknownForm&, const UnknownForm&) = default;
};

}  // namespace tavolin::exporter::state

namespace tavolin::exporter {

using ExporterState = std::variant<state::Saved, state::NoArcData, state::SaveFailed, state::Reading,
                                   state::Found, state::UnknownForm>;

}  // namespace tavolin::exporter
