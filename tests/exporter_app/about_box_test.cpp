// The About box as the menu opens it: wide enough for its whole title in each font the tests install.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "exporter/app/about_box.h"

namespace tavolin::exporter {
namespace {

TEST(AboutBox, IsWideEnoughForItsWholeTitleInEveryFont) {
  const QFont applicationFont = QApplication::font();
  for (const char* family : {"DejaVu Sans", "Liberation Sans", "Inter"}) {
    for (const int pixels : {13, 16}) {
      SCOPED_TRACE(std::string(family) + ", " + std::to_string(pixels) + " px");
      QFont font{QString::fromLatin1(family)};
      font.setPixelSize(pixels);
      QApplication::setFont(font);
      QString title;
      int width = 0;
      int needed = 0;
      QTimer closer;
      QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        title = box->windowTitle();
        width = box->width();
        // Bold, as title bars draw it, with room for the bar's icon and three buttons of the text's height
        // and their spacing.
        QFont bold(box->font());
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        needed = metrics.horizontalAdvance(title) + 4 * (metrics.height() + 8);
        box->accept();
      });
      closer.start(20);
      showAboutBox(nullptr);
      EXPECT_EQ(title, "About Tavolin Exporter");
      EXPECT_GE(width, needed);
    }
  }
  QApplication::setFont(applicationFont);
}

}  // namespace
}  // namespace tavolin::exporter
