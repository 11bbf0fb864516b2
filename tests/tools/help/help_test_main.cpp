// GoogleTest main for the help viewer's tests: the offscreen platform, a
// private runtime directory, one widget application.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/support/qt_test_environment.h"

int main(int argc, char** argv) {
  testsupport::QtTestEnvironment environment;
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
