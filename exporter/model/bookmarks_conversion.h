#pragma once
// Turning the held export into a bookmarks file for other browsers, behind a seam so the model's tests can
// answer it. The real one asks the core through its client.

#include <QByteArray>
#include <QString>
#include <functional>
#include <variant>

namespace tavolin::exporter {

// The bookmarks file's bytes, or the reason there are none.
using BookmarksConversion = std::function<std::variant<QByteArray, QString>(const QByteArray& exportFile)>;

BookmarksConversion bookmarksThroughCore();

}  // namespace tavolin::exporter
