#pragma once
// One text from a property list (an application bundle's Info.plist), in either form macOS writes: XML, read
// with a real XML reader, or binary ("bplist00"), read with every offset and length checked against the
// bytes.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

namespace tavolin::exporter {

// The string under `key` in the property list's top-level dictionary. Nothing when the bytes are a property
// list of neither form (or a damaged one), when the top level is not a dictionary, or when the key is missing
// or holds anything but a string. Keys of nested dictionaries are not looked at.
std::optional<QString> topLevelString(const QByteArray& propertyList, QStringView key);

// The two forms on their own, for the function above.
std::optional<QString> xmlTopLevelString(const QByteArray& propertyList, QStringView key);
std::optional<QString> binaryTopLevelString(const QByteArray& propertyList, QStringView key);

}  // namespace tavolin::exporter
