#pragma once
// Qt tests run without a display and, unless the caller gave one, with a
// private runtime directory (Qt warns without one, and the second-copy lock
// lives there). Make one before the application object; it removes its
// directory when it goes.

#include <stdlib.h>

#include <QByteArray>
#include <QtGlobal>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class QtTestEnvironment {
 public:
  QtTestEnvironment() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "rovantis-runtime-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;  // mkdtemp makes it 0700
    runtimeDir_ = pattern;
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtimeDir_));
  }
  ~QtTestEnvironment() {
    if (runtimeDir_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir_, ignored);
  }
  QtTestEnvironment(const QtTestEnvironment&) = delete;
  QtTestEnvironment& operator=(const QtTestEnvironment&) = delete;

 private:
  std::string runtimeDir_;
};

}  // namespace testsupport
