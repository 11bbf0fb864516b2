#pragma once
// The settings kept between runs in an INI file (QSettings), by default
// $XDG_CONFIG_HOME/rovantis/rovantis.conf.

#include <cstdint>
#include <string>

#include "platform/forms/services/services.h"

namespace forms {

// $XDG_CONFIG_HOME/rovantis/rovantis.conf; an XDG_CONFIG_HOME that is unset,
// empty or relative counts as $HOME/.config. "" when neither is known.
std::string KeptSettingsPath(const char* xdgConfigHome, const char* home);
std::string KeptSettingsPath();  // from this process's environment

class IniSettingsStore final : public SettingsStore {
 public:
  explicit IniSettingsStore(std::string path);

  // A missing file reads as nothing kept. A file that is not a regular file,
  // cannot be opened, is larger than kMaxBytes or is no INI text is a
  // problem: no values at all, so no half-read set.
  KeptRead Read() override;
  // Writes a temporary file beside the file and renames it over the file,
  // so that a crash or a full disk leaves the old file whole. Makes the
  // folder when it is missing. A file that is a symbolic link is written
  // through it: the link's final target is replaced the same way, in its
  // own folder; a link that leads nowhere is left alone and nothing kept.
  std::string Write(const KeptValues& values) override;

  static constexpr std::int64_t kMaxBytes = 64 * 1024;

 private:
  std::string path_;
};

}  // namespace forms
