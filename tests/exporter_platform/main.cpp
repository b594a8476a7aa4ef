// The platform services need a Qt application object: the background service posts to it, and Qt's path and
// time services expect one. GoogleTest runs inside it; tests that need its event loop spin it themselves.

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
