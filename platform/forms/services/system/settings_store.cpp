/*
 * Keeps string settings in one INI file, read and replaced as a whole. Reading checks kind, size
 * and bytes before QSettings parses the file, and gives either the full set or a problem text.
 * Writing fills a temporary file, flushes it and renames it over the target; an empty string means
 * success. Both work on the path given at construction, and an empty path means there is no place
 * to keep settings.
 */
#include "platform/forms/services/system/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QString>
#include <QUtf8StringView>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace forms {
namespace {

bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string Why(const std::error_code& error) { return error.message(); }

// What an INI writer makes: UTF-8 text of lines, no control characters but
// tabs and line ends.
bool IsSettingsText(std::string_view bytes) {
  if (!QUtf8StringView(bytes.data(), static_cast<qsizetype>(bytes.size())).isValidUtf8()) return false;
  return std::none_of(bytes.begin(), bytes.end(), [](char c) {
    // Where char is signed, a UTF-8 byte such as 0xE3 would be negative and count as a control
    // character; unsigned it is 227.
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0x7F;
  });
}

}  // namespace

std::string KeptSettingsPath(const char* xdgConfigHome, const char* home) {
  std::string config;
  if (Absolute(xdgConfigHome)) {
    config = xdgConfigHome;
  } else if (Absolute(home)) {
    config = std::string(home) + "/.config";
  } else {
    // The empty path travels on: Read() then finds nothing kept and Write() returns a message.
    return "";
  }
  return config + "/rovantis/rovantis.conf";
}

// secure_getenv gives null in a process with raised privileges, which counts as unset here.
std::string KeptSettingsPath() { return KeptSettingsPath(secure_getenv("XDG_CONFIG_HOME"), secure_getenv("HOME")); }

IniSettingsStore::IniSettingsStore(std::string path) : path_(std::move(path)) {}

KeptRead IniSettingsStore::Read() {
  namespace fs = std::filesystem;
  if (path_.empty()) return {};
  std::error_code error;
  const fs::file_status status = fs::status(path_, error);
  if (!fs::exists(status)) return {};
  if (!fs::is_regular_file(status)) return {{}, path_ + " is not a file"};
  const std::uintmax_t size = fs::file_size(path_, error);
  if (error) return {{}, path_ + ": " + Why(error)};
  // Checked before the bytes are loaded, so memory use stays bounded; exactly 65536 bytes still
  // pass.
  if (size > static_cast<std::uintmax_t>(kMaxBytes)) return {{}, path_ + " is larger than any settings file"};
  // QSettings reads an unreadable file as an empty one and passes over
  // bytes it cannot parse: look at the bytes first.
  std::ifstream in(path_, std::ios::binary);
  if (!in) return {{}, path_ + ": " + std::strerror(errno)};
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return {{}, path_ + ": cannot be read"};
  if (!IsSettingsText(bytes)) return {{}, path_ + " is damaged (not a text of lines)"};

  QSettings file(QString::fromStdString(path_), QSettings::IniFormat);
  if (file.status() != QSettings::NoError) return {{}, path_ + " is not a settings file"};
  KeptRead result;
  for (const QString& key : file.allKeys()) {
    const QVariant value = file.value(key);
    // An unquoted comma, as in a=1,2, makes QSettings return a string list. One such value refuses
    // the whole file, so the caller gets no partial set.
    if (value.typeId() != QMetaType::QString) return {{}, path_ + " holds a value that is not a text"};
    result.values[key.toStdString()] = value.toString().toStdString();
  }
  return result;
}

std::string IniSettingsStore::Write(const KeptValues& values) {
  namespace fs = std::filesystem;
  if (path_.empty()) return "no folder for the settings (neither XDG_CONFIG_HOME nor HOME is set)";
  std::error_code error;
  // A link (settings kept with the dotfiles elsewhere) stays a link: its
  // target is what is replaced, from a temporary file in the target's own
  // folder, so that the rename stays within one file system.
  std::string target = path_;
  // lstat looks at the link itself, where stat would follow it. When nothing exists at the path
  // yet, lstat fails and the path itself is the target.
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path_.c_str(), nullptr), &std::free);
    if (!real) return path_ + " is a link that leads nowhere (" + std::strerror(errno) + "): left as it is, nothing kept";
    target = real.get();
  }
  const fs::path folder = fs::path(target).parent_path();
  fs::create_directories(folder, error);
  if (error) return folder.string() + ": " + Why(error);

  // mkstemp overwrites the six X in place with a unique ending, so the string must be writable and
  // is the real name afterwards.
  std::string temporary = target + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return folder.string() + ": " + std::strerror(errno);
  ::close(fd);
  // The message argument is evaluated before the body runs, so errno in it belongs to the failed
  // call and not to the removal.
  const auto fail = [&](std::string message) {
    fs::remove(temporary, error);
    return message;
  };
  {
    // The temporary file starts empty, so it ends up with exactly `values`; keys that only the old
    // file had disappear. The block destroys the QSettings object before the flush and the rename.
    QSettings file(QString::fromStdString(temporary), QSettings::IniFormat);
    for (const auto& [key, value] : values) file.setValue(QString::fromStdString(key), QString::fromStdString(value));
    // Writes now, so that status() covers write errors too.
    file.sync();
    if (file.status() != QSettings::NoError) return fail(temporary + ": cannot be written");
  }
  // Opened again by name, because QSettings may have put a new file in place of the one mkstemp
  // made. The data should reach the disk before the rename makes it the settings file.
  const int written = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
  if (written >= 0) {
    ::fsync(written);
    ::close(written);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(target + ": " + std::strerror(errno));
  return {};
}

}  // namespace forms
