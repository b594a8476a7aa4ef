#include "exporter/platform/property_list.h"

#include <QXmlStreamReader>

namespace tavolin::exporter {

std::optional<QString> topLevelString(const QByteArray& propertyList, QStringView key) {
  if (propertyList.startsWith("bplist")) return binaryTopLevelString(propertyList, key);
  return xmlTopLevelString(propertyList, key);
}

// <plist version="1.0"><dict><key>…</key><string>…</string>…</dict></plist>: the dictionary's children
// alternate a key and its value. The whole document must be well-formed XML, also after the key is found.
std::optional<QString> xmlTopLevelString(const QByteArray& propertyList, QStringView key) {
  QXmlStreamReader xml(propertyList);
  if (!xml.readNextStartElement() || xml.name() != u"plist") return std::nullopt;
  if (!xml.readNextStartElement() || xml.name() != u"dict") return std::nullopt;
  std::optional<QString> found;
  while (!found && xml.readNextStartElement()) {
    if (xml.name() != u"key") return std::nullopt;
    const QString name = xml.readElementText();  // fails on an element inside a key
    if (xml.hasError() || !xml.readNextStartElement()) return std::nullopt;  // a key without a value
    if (name != key) {
      xml.skipCurrentElement();
      continue;
    }
    if (xml.name() != u"string") return std::nullopt;
    found = xml.readElementText();
  }
  while (!xml.atEnd()) xml.readNext();
  if (xml.hasError()) return std::nullopt;
  return found;
}

}  // namespace tavolin::exporter
