// The desktop seams over QDesktopServices, with the URLs they open caught by the test's own handlers: a file
// is revealed by opening its folder, a page is opened as it is. On the Linux desktop, the freedesktop desktop
// falls back to the same when no file manager answers on the session bus (the tests have none).

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>
#include <memory>

#include "exporter/app/services_desktop.h"
#include "tests/exporter_app/url_catcher.h"
#if defined(TAVOLIN_LINUX_DESKTOP)
#include "exporter/app/freedesktop_desktop.h"
#endif

namespace tavolin::exporter {
namespace {

using test_support::UrlCatcher;

struct DesktopCase {
  const char* name;
  std::unique_ptr<Desktop> (*make)();
};

const DesktopCase desktops[] = {
    {"QDesktopServices", [] { return std::unique_ptr<Desktop>(std::make_unique<ServicesDesktop>()); }},
#if defined(TAVOLIN_LINUX_DESKTOP)
    {"freedesktop without a file manager",
     [] { return std::unique_ptr<Desktop>(std::make_unique<FreedesktopDesktop>()); }},
#endif
};

TEST(Desktop, RevealsAFileByOpeningItsFolder) {
  for (const DesktopCase& desktop : desktops) {
    SCOPED_TRACE(desktop.name);
    UrlCatcher catcher;
    desktop.make()->revealFile(QUrl::fromLocalFile(QStringLiteral("/tmp/My Exports/Arc export ü.json")));
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/My Exports"))});
  }
}

TEST(Desktop, OpensAWebPageAsItIs) {
  const QUrl page(QStringLiteral("https://tavolin.app/waitlist#join"));
  for (const DesktopCase& desktop : desktops) {
    SCOPED_TRACE(desktop.name);
    UrlCatcher catcher;
    desktop.make()->openWebPage(page);
    EXPECT_EQ(catcher.opened, QList<QUrl>{page});
  }
}

}  // namespace
}  // namespace tavolin::exporter
