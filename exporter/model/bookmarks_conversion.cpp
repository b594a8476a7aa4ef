/*
 * Wraps the core's conversion so that both kinds of core failure caught here come back as text in
 * the variant instead of as exceptions.
 */
#include "exporter/model/bookmarks_conversion.h"

#include "core/client/core_client.h"

namespace tavolin::exporter {

BookmarksConversion bookmarksThroughCore() {
  return [](const QByteArray& exportFile) -> std::variant<QByteArray, QString> {
    try {
      // The length goes along with the pointer, so a zero byte inside the export doesn't cut it
      // short.
      const std::string bookmarks = tavolin::client::bookmarksFromExport(
          {exportFile.constData(), static_cast<std::size_t>(exportFile.size())});
      return QByteArray(bookmarks.data(), static_cast<qsizetype>(bookmarks.size()));
    } catch (const tavolin::client::ExportFileError& error) {
      return QString::fromStdString(
          std::get<tavolin::client::export_file_error::UnknownForm>(error.value()).detail);
    } catch (const tavolin::client::CoreInternalError& error) {
      return QString::fromStdString(error.message());
    }
  };
}

}  // namespace tavolin::exporter
