// The desktop's colour scheme through the XDG portal, against a fake portal on a private session bus (CTest
// runs each case under dbus-run-session). The fake answers from a thread of its own, since the monitor's
// first read blocks the main thread.

#include "design_system/appearance.h"
#include "tests/design_system/pixels.h"
#include "tests/design_system/swatch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>

namespace tavolin::design {
namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settings = QStringLiteral("org.freedesktop.portal.Settings");
const QString connectionName = QStringLiteral("fake-portal");

using test_support::AppearanceScope;
using test_support::grabImage;
using test_support::pixelIs;
using test_support::Swatch;

// Answers Read("org.freedesktop.appearance", "color-scheme") with its scheme, wrapped in two variants as the
// real portal does. The scheme at start is dark.
class FakePortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  std::atomic<uint> scheme{1};

 public slots:
  QDBusVariant Read(const QString& group, const QString& key) {
    if (group == QStringLiteral("org.freedesktop.appearance") && key == QStringLiteral("color-scheme"))
      return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme.load())));
    return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
  }
};

// Returns once every signal the portal sent before has reached the main thread's objects: the portal's reply
// to a call comes after them on the bus, and queued deliveries run in order.
void drainPortalSignals() {
  QDBusMessage read = QDBusMessage::createMethodCall(service, path, settings, QStringLiteral("Read"));
  read << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
  ASSERT_EQ(QDBusConnection::sessionBus().call(read).type(), QDBusMessage::ReplyMessage);
  QApplication::sendPostedEvents();
}

// Says that a setting changed, as the portal does: the value in one variant.
void announce(const QString& group, const QString& key, const QVariant& value) {
  QDBusMessage signal = QDBusMessage::createSignal(path, settings, QStringLiteral("SettingChanged"));
  signal << group << key << QVariant::fromValue(QDBusVariant(value));
  ASSERT_TRUE(QDBusConnection(connectionName).send(signal));
}

FakePortal* portal = nullptr;

class AppearancePortal : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(portal, nullptr) << "no session bus: run under dbus-run-session"; }

  // Changes the portal's scheme and waits until the monitor has heard of it.
  static void switchPortalTo(uint scheme) {
    QSignalSpy changes(&AppearanceMonitor::instance(), &AppearanceMonitor::changed);
    portal->scheme = scheme;
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), scheme);
    ASSERT_TRUE(changes.wait());
  }
};

TEST_F(AppearancePortal, ItsSchemeWinsOverThePalette) {
  EXPECT_EQ(appearanceOfPalette(QApplication::palette()), Appearance::light);
  EXPECT_EQ(currentAppearance(), Appearance::dark) << "read at start from the portal";
  EXPECT_TRUE(test_support::sameColor(Tokens::Color::ground.color(), QColor(13, 20, 27)));
}

TEST_F(AppearancePortal, FollowsItsAnnouncedChanges) {
  AppearanceScope palette(Appearance::dark);
  switchPortalTo(2);
  EXPECT_EQ(currentAppearance(), Appearance::light) << "the portal says light over a dark palette";
  switchPortalTo(0);
  EXPECT_EQ(currentAppearance(), Appearance::dark) << "no preference: the palette decides";
  palette.switchTo(Appearance::light);
  EXPECT_EQ(currentAppearance(), Appearance::light);
  switchPortalTo(1);
  EXPECT_EQ(currentAppearance(), Appearance::dark);
}

TEST_F(AppearancePortal, IgnoresOtherSettings) {
  ASSERT_EQ(currentAppearance(), Appearance::dark);
  QSignalSpy changes(&AppearanceMonitor::instance(), &AppearanceMonitor::changed);
  announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 2u);
  announce(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 2u);
  drainPortalSignals();
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(currentAppearance(), Appearance::dark);
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(AppearancePortal, AShownViewRepaintsInTheNewAppearance) {
  Swatch view(Tokens::Color::ground);
  view.resize(40, 20);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  PaintCounter counter;
  view.installEventFilter(&counter);
  EXPECT_TRUE(pixelIs(grabImage(view), 20, 10, Tokens::Color::ground.color(Appearance::dark)));

  switchPortalTo(2);  // no palette change reaches the view: only the monitor's signal
  QApplication::sendPostedEvents();
  QApplication::processEvents();
  EXPECT_GT(counter.paints, 0);
  EXPECT_TRUE(pixelIs(grabImage(view), 20, 10, Tokens::Color::ground.color(Appearance::light)));
}

}  // namespace
}  // namespace tavolin::design

int main(int argc, char** argv) {
  // CTest sets the platform for the runs; test discovery runs the program without that environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);

  // The fake registers on a connection of its own, then moves to its thread, where it answers the monitor.
  QThread thread;
  tavolin::design::FakePortal fake;
  QDBusConnection bus =
      QDBusConnection::connectToBus(QDBusConnection::SessionBus, tavolin::design::connectionName);
  if (bus.isConnected() && bus.registerObject(tavolin::design::path, &fake, QDBusConnection::ExportAllSlots) &&
      bus.registerService(tavolin::design::service)) {
    fake.moveToThread(&thread);
    thread.start();
    tavolin::design::portal = &fake;
  }

  const int result = RUN_ALL_TESTS();
  thread.quit();
  thread.wait();
  return result;
}

#include "appearance_portal_test.moc"
