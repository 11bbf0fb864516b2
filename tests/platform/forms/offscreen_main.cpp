// GoogleTest main for tests that load forms: the offscreen platform (no
// display needed), a private runtime directory, one Application.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QByteArray>
#include <QtGlobal>
#include <filesystem>
#include <string>

#include "platform/forms/form.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  std::string runtimeDir;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rovantis-runtime-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
      runtimeDir = pattern;  // mkdtemp makes it 0700
      qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtimeDir));
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  int result = 0;
  {
    forms::Application app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  if (!runtimeDir.empty()) std::filesystem::remove_all(runtimeDir);
  return result;
}
