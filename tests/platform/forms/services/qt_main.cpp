// Qt tests run without a display, with a private runtime directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QByteArray>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  std::string runtimeDir;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rovantis-runtime-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {  // mkdtemp makes it 0700
      runtimeDir = pattern;
      qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtimeDir));
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("ROVANTIS");
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (!runtimeDir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir, ignored);
  }
  return result;
}
