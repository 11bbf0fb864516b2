#pragma once
// Which device a port name stands for.

#include <optional>
#include <string>
#include <string_view>

#include "platform/comm/comm.h"

namespace comm {

// 1..9 for "COM1".."COM9" (the prefix in any case); nullopt for anything else.
std::optional<int> ComPortNumber(std::string_view name);

// The folder of the port links, $XDG_CONFIG_HOME/rovantis/devices. An
// XDG_CONFIG_HOME that is unset, empty or relative counts as $HOME/.config;
// "" when neither is known.
std::string DeviceLinkFolder(const char* xdgConfigHome, const char* home);

// Every folder from `folder` (absolute, free of links) up to / belongs to
// this user or root, and none but a sticky one can be written by others.
bool LinkFolderSafe(const std::string& folder);

struct PortPath {
  std::string path;              // the device to open, when error is 0
  control_abi::Int16 error = 0;  // else a CommOpenError
};

// Port n is the target of the link `comn` in `linkFolder` (a relative target
// counts from the folder; a "gpsd:" target is returned as it is), else
// /dev/ttyS{n-1}. The link is followed only
// when no other user can have placed it: the link and every folder from
// `linkFolder` up to / must belong to this user or root, and a folder that
// others may write to must be sticky (as /tmp is). An entry that is not a
// symbolic link names no device.
PortPath ResolvePortPath(int number, const std::string& linkFolder);

// The program's --device for this run reaches the driver in this variable of
// its environment: COM1 is then that device (or gpsd link), whatever the link.
inline constexpr const char* kRunDeviceVariable = "ROVANTIS_RUN_DEVICE";

// Port n for this run: COM1 is `runDevice` when that is set and not empty,
// else as ResolvePortPath.
PortPath PortPathForRun(int number, const char* runDevice, const std::string& linkFolder);

}  // namespace comm
