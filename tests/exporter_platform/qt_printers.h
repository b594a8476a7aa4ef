#pragma once
// Qt's text and byte types in GoogleTest's failure messages, as text rather than lists of code units.

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

// Printable ASCII as it is, every other byte as \xNN, so that NULs and encodings show.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
  *out << '"';
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      *out << c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      *out << escaped;
    }
  }
  *out << '"';
}
