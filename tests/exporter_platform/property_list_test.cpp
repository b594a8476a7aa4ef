// One text from a property list, XML or binary: the files plistlib wrote (property_lists/), XML written out
// here, and binary lists damaged on purpose, which must give nothing and never read outside their bytes.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <optional>
#include <string>

#include "exporter/platform/property_list.h"
#include "tests/exporter_platform/qt_printers.h"

namespace tavolin::exporter {
namespace {

// Asks `topLevelString` for one key in lists held in memory and compares the optional it returns
// with the expected one, `std::nullopt` meaning no answer. Files come in through `propertyList()`,
// well-formed wrappers for XML rows from `xmlList()`, and `identifier()` fixes the key to
// `CFBundleIdentifier`. The binary tests copy a good list for each damage, overwrite bytes in the
// copy and ask again, so damage never builds up from one row to the next.
const QString arc = QStringLiteral("company.thebrowser.Browser");

// `TAVOLIN_SOURCE_DIR` must be a string literal, since it is joined to the next one at compile
// time. A file that can't be opened is reported by name and gives empty bytes; `ASSERT_TRUE` can't
// be used in a function that returns a value.
QByteArray propertyList(const char* name) {
  QFile file(QStringLiteral(TAVOLIN_SOURCE_DIR "/tests/exporter_platform/property_lists/") +
             QString::fromLatin1(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

std::optional<QString> identifier(const QByteArray& bytes) {
  return topLevelString(bytes, u"CFBundleIdentifier");
}

TEST(PropertyList, ReadsTheTopLevelStringOfPlistlibsFiles) {
  struct FileRow {
    const char* file;
    std::optional<QString> expected;
  };
  const FileRow rows[] = {
      {"arc.xml.plist", arc},
      {"arc.binary.plist", arc},
      {"arc-many-keys.binary.plist", arc},
      {"other-utf16.binary.plist", QStringLiteral("company.thebrowser.Browsér ✓")},
      {"other.xml.plist", QStringLiteral("com.example.Arc")},
      {"number.binary.plist", std::nullopt},
      {"array.binary.plist", std::nullopt},
  };
  for (const FileRow& row : rows) {
    SCOPED_TRACE(row.file);
    EXPECT_EQ(identifier(propertyList(row.file)), row.expected);
  }
  // Comparing the optional with a plain text also fails when it holds nothing, so no separate
  // check for a value is needed.
  EXPECT_EQ(topLevelString(propertyList("arc-many-keys.binary.plist"), u"Key299"),
            QStringLiteral("value 299"));
  EXPECT_EQ(topLevelString(propertyList("arc.binary.plist"), u"CFBundleName"), QStringLiteral("Arc"));
  EXPECT_EQ(topLevelString(propertyList("arc.binary.plist"), u"Missing"), std::nullopt);
}

// `dictionary` goes in unchecked, so rows can pass an array or broken markup as well.
std::string xmlList(const std::string& dictionary) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">)" +
         dictionary + "</plist>\n";
}

TEST(PropertyList, XmlRows) {
  struct XmlRow {
    const char* name;
    std::string xml;
    std::optional<QString> expected;
  };
  // The empty-string row expects an optional that holds an empty text, which differs from
  // `std::nullopt`. In the row broken after the key, the text before the dictionary takes 163
  // characters and the dictionary up to `</key>` 35, so the cut at 200 falls two characters into
  // `<string>`. In the entity row each level repeats the one before ten times: `a` is 10
  // characters, `b` 100, and `h` would come to 10^8.
  const XmlRow rows[] = {
      {"the key",
       xmlList("<dict><key>CFBundleIdentifier</key><string>company.thebrowser.Browser</string></dict>"), arc},
      {"after other values of every kind",
       xmlList("<dict><key>A</key><array><string>x</string><dict/></array><key>B</key><true/>"
               "<key>C</key><data>AAE=</data><key>CFBundleIdentifier</"
               "key><string>company.thebrowser.Browser</string>"
               "</dict>"),
       arc},
      {"comments and entities",
       xmlList("<dict><!-- a comment --><key>CFBundle&#73;dentifier</key>\n "
               "<string>a&amp;b&lt;c</string></dict>"),
       QStringLiteral("a&b<c")},
      {"an empty string", xmlList("<dict><key>CFBundleIdentifier</key><string/></dict>"), QString()},
      {"only in a nested dictionary",
       xmlList("<dict><key>N</key><dict><key>CFBundleIdentifier</key><string>x</string></dict></dict>"),
       std::nullopt},
      {"not a string", xmlList("<dict><key>CFBundleIdentifier</key><integer>5</integer></dict>"),
       std::nullopt},
      {"a key without a value", xmlList("<dict><key>CFBundleIdentifier</key></dict>"), std::nullopt},
      {"a value without a key", xmlList("<dict><string>x</string></dict>"), std::nullopt},
      {"an element inside the key",
       xmlList("<dict><key>CFBundle<b/>Identifier</key><string>x</string></dict>"), std::nullopt},
      {"the top level an array", xmlList("<array><string>company.thebrowser.Browser</string></array>"),
       std::nullopt},
      {"no plist element", "<dict><key>CFBundleIdentifier</key><string>x</string></dict>", std::nullopt},
      {"broken after the key",
       xmlList("<dict><key>CFBundleIdentifier</key><string>x</string><key>B</key></dict>").substr(0, 200),
       std::nullopt},
      {"mismatched tags", xmlList("<dict><key>CFBundleIdentifier</key><string>x</key></dict>"), std::nullopt},
      {"empty", "", std::nullopt},
      {"an entity that expands a billion times",
       R"(<?xml version="1.0"?><!DOCTYPE plist [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">)"
       R"(<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">)"
       R"(<!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;"><!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;">)"
       R"(<!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;"><!ENTITY h "&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;">]>)"
       R"(<plist><dict><key>CFBundleIdentifier</key><string>&h;</string></dict></plist>)",
       std::nullopt},
  };
  for (const XmlRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(identifier(QByteArray::fromStdString(row.xml)), row.expected);
  }
}

// The trailer's fields, counted from the end of the file: offset width, reference width, object count, top
// object, offset table start.
void setTrailer(QByteArray& list, int fromEnd, int width, quint64 value) {
  // Writes big-endian, from the field's last byte back. For 1000 (0x3E8) in 8 bytes, `i` = 7 gets
  // 0xE8, `i` = 6 gets 0x03 and the rest get zero.
  for (int i = width - 1; i >= 0; --i, value >>= 8)
    list[list.size() - fromEnd + i] = static_cast<char>(value & 0xFF);
}

TEST(PropertyList, BinaryWithADamagedTrailerGivesNothing) {
  const QByteArray good = propertyList("arc.binary.plist");
  // The undamaged list must answer first; otherwise the rows below could pass without their damage
  // having any effect.
  ASSERT_EQ(identifier(good), arc);
  struct DamageRow {
    const char* name;
    int fromEnd;
    int width;
    quint64 value;
  };
  const auto size = static_cast<quint64>(good.size());
  // Each row changes one field and leaves the others, so it tests one bound. The trailer is the
  // last 32 bytes, so `size - 20` starts the table 12 bytes inside it. The values at 2^63 and 2^64
  // - 1 would overflow a bounds check that multiplies or adds before comparing.
  const DamageRow rows[] = {
      {"offsets 0 bytes wide", 26, 1, 0},
      {"offsets 9 bytes wide", 26, 1, 9},
      {"references 0 bytes wide", 25, 1, 0},
      {"references 9 bytes wide", 25, 1, 9},
      {"no objects", 24, 8, 0},
      {"more objects than the table holds", 24, 8, 1000},
      {"objects beyond 2^64 / 2", 24, 8, quint64{1} << 63},
      {"the top object beyond the count", 16, 8, 1000},
      {"the table inside the header", 8, 8, 4},
      {"the table inside the trailer", 8, 8, size - 20},
      {"the table beyond the file", 8, 8, size + 100},
      {"the table at 2^64 - 1", 8, 8, ~quint64{0}},
  };
  for (const DamageRow& row : rows) {
    SCOPED_TRACE(row.name);
    QByteArray damaged = good;
    setTrailer(damaged, row.fromEnd, row.width, row.value);
    EXPECT_EQ(identifier(damaged), std::nullopt);
  }
  // With one byte gone, the last 32 bytes no longer line up with the trailer's fields. The next
  // two lists are a bare signature, and a trailer with all its fields at their maximum.
  EXPECT_EQ(identifier(good.left(good.size() - 1)), std::nullopt);
  EXPECT_EQ(identifier(QByteArray("bplist00")), std::nullopt);
  EXPECT_EQ(identifier(QByteArray("bplist00") + QByteArray(32, '\xff')), std::nullopt);
}

// Every byte of each binary file set to a few values in turn: the reader stays within the bytes (the
// sanitizer build checks each read), and whatever it answers is a text no longer than the file.
TEST(PropertyList, BinaryWithAnyByteDamagedStaysWithinItsBytes) {
  for (const char* file : {"arc.binary.plist", "other-utf16.binary.plist", "arc-many-keys.binary.plist"}) {
    SCOPED_TRACE(file);
    const QByteArray good = propertyList(file);
    std::size_t answered = 0;
    // Starts after the 8-byte `bplist00` signature.
    for (qsizetype at = 8; at < good.size(); ++at) {
      for (const char value : {'\x00', '\x0f', '\x1f', '\x5f', '\x6f', '\xdf', '\x7f', '\xff'}) {
        QByteArray damaged = good;
        damaged[at] = value;
        const auto text = identifier(damaged);
        if (!text) continue;
        ++answered;
        EXPECT_LE(text->size(), good.size()) << "byte " << at;
      }
    }
    // Without an answer the length check above would not have run once, and the test would pass on
    // nothing.
    EXPECT_GT(answered, 0U);  // most damage lies outside what is read
  }
}

}  // namespace
}  // namespace tavolin::exporter
