// The corner shape comes from the "shape" setting: only the exact word "flat" gives square corners.

#include "design_system/shape.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace tavolin::design {
namespace {

// Each row goes through a real INI file and QSettings, so the INI syntax takes part in the result.
// Quotes are removed in parsing, which makes "flat" in quotes flat, while "flat " keeps its inner
// space and stays rounded. An unquoted comma turns the value into a list, and a key under [window]
// is a different key from the one under [General].
TEST(CurrentShape, OnlyTheExactWordFlatIsFlat) {
  struct Case {
    const char* row;
    QByteArray ini;  // the settings file as written from outside the application
    Shape expected;
  };
  const Case cases[] = {
      {"no settings file content", "", Shape::rounded},
      {"other keys only", "[General]\ncolour=dark\n", Shape::rounded},
      {"rounded", "[General]\nshape=rounded\n", Shape::rounded},
      {"flat", "[General]\nshape=flat\n", Shape::flat},
      {"flat, quoted", "[General]\nshape=\"flat\"\n", Shape::flat},
      {"Flat in other letter case", "[General]\nshape=Flat\n", Shape::rounded},
      {"FLAT", "[General]\nshape=FLAT\n", Shape::rounded},
      {"another word", "[General]\nshape=square\n", Shape::rounded},
      {"empty text", "[General]\nshape=\n", Shape::rounded},
      {"flat with a space inside the quotes", "[General]\nshape=\"flat \"\n", Shape::rounded},
      {"a list holding flat", "[General]\nshape=flat, rounded\n", Shape::rounded},
      {"flat under another group", "[window]\nshape=flat\n", Shape::rounded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // A new folder for each row, deleted with its contents when the iteration ends, so no row can
    // read the file of the row before.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(c.ini), c.ini.size());
    // QFile buffers what is written, and QSettings opens the same path on its own. Without closing
    // first it could find an empty file, and the rows expecting rounded would pass for the wrong
    // reason.
    file.close();

    const QSettings settings(path, QSettings::IniFormat);
    EXPECT_EQ(currentShape(settings), c.expected);
  }
}

TEST(CurrentShape, ReadsWithoutWriting) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("settings.ini"));
  {
    // QSettings writes pending changes at the latest in its destructor, so the inner scope has to
    // end before the file is looked for.
    const QSettings settings(path, QSettings::IniFormat);
    EXPECT_EQ(currentShape(settings), Shape::rounded);
  }
  EXPECT_FALSE(QFile::exists(path)) << "reading the shape created a settings file";
}

TEST(ShapeRawValues, NameEachShapeAndReadBackExactly) {
  struct Case {
    const char* row;
    std::optional<QString> raw;
    Shape expected;
  };
  const Case cases[] = {
      {"absent", std::nullopt, Shape::rounded},
      {"rounded", QStringLiteral("rounded"), Shape::rounded},
      {"flat", QStringLiteral("flat"), Shape::flat},
      {"Flat", QStringLiteral("Flat"), Shape::rounded},
      {"empty", QString(), Shape::rounded},
      {"flat with a line feed", QStringLiteral("flat\n"), Shape::rounded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(shapeFromRawValue(c.raw), c.expected);
  }
  for (const Shape shape : {Shape::rounded, Shape::flat})
    EXPECT_EQ(shapeFromRawValue(rawValue(shape)), shape);
  // The round trip above would also pass if both directions changed their spelling together. These
  // literals pin the words that settings files hold.
  EXPECT_EQ(rawValue(Shape::rounded), QStringLiteral("rounded"));
  EXPECT_EQ(rawValue(Shape::flat), QStringLiteral("flat"));
}

}  // namespace
}  // namespace tavolin::design
