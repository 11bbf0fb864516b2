// Qt tests run without a display, with a private runtime directory.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/support/qt_test_environment.h"

int main(int argc, char** argv) {
  testsupport::QtTestEnvironment environment;
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("ROVANTIS");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
