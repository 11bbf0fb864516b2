// GoogleTest main for tests that load forms: the offscreen platform (no
// display needed), a private runtime directory, one Application.
#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "tests/support/qt_test_environment.h"

int main(int argc, char** argv) {
  testsupport::QtTestEnvironment environment;
  ::testing::InitGoogleTest(&argc, argv);
  forms::Application app(argc, argv);
  return RUN_ALL_TESTS();
}
