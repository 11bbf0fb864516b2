// The C entry points: the per-process table of open ports and the checks
// that need no device.

#include "platform/comm/comm.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/comm/gpsd_link.h"
#include "platform/comm/open_error.h"
#include "platform/comm/port_path.h"
#include "platform/comm/posix_port.h"

namespace {

using comm::Port;

constexpr int kPorts = 9;  // COM1..COM9; COMn has device id n-1
constexpr std::chrono::milliseconds kGpsdAnswerTime{200};

// One slot and one event word for each device id. The mutex guards the slots; a port is used
// through a copied shared_ptr after the lock is released.
struct PortTable {
  std::mutex mu;
  // Before the ports, so that it outlives them.
  std::array<control_abi::UInt16, kPorts> eventWords{};
  std::array<std::shared_ptr<Port>, kPorts> ports;
};

// Destroyed at exit, which closes what the program left open.
PortTable& Table() {
  static PortTable table;
  return table;
}

// Returns a copy of the slot's pointer, so the port lives until the calling function is done with
// it, even if CloseComm empties the slot meanwhile. An id out of range and an empty slot both give
// nullptr.
std::shared_ptr<Port> Find(control_abi::Int16 id) {
  if (id < 0 || id >= kPorts) return nullptr;
  PortTable& table = Table();
  std::lock_guard lock(table.mu);
  return table.ports[static_cast<std::size_t>(id)];
}

std::string HomeFolder() {
  // A relative HOME is passed over, since the folder built from it would depend on the current
  // directory.
  if (const char* home = secure_getenv("HOME"); home && home[0] == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 also when the user has no entry, and then leaves found null, so both are
  // tested. pw_dir points into the buffer; the returned string is a copy.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "";
}

}  // namespace

extern "C" {

control_abi::Int16 OpenComm(const char* portName, control_abi::UInt16 receiveQueueSize,
                            control_abi::UInt16 transmitQueueSize) {
  // A null name takes the same way out as a name that is no COM port: kCommErrNoDevice.
  const std::optional<int> number = portName ? comm::ComPortNumber(portName) : std::nullopt;
  if (!number) return kCommErrNoDevice;
  if (receiveQueueSize == 0 || transmitQueueSize == 0) return kCommErrQueueSize;
  const auto id = static_cast<control_abi::Int16>(*number - 1);

  PortTable& table = Table();
  // Held to the end, so that two opens of one port cannot both find its slot empty. Calls on other
  // ports wait in Find meanwhile, also while gpsd is being asked.
  std::lock_guard lock(table.mu);
  if (table.ports[static_cast<std::size_t>(id)]) return kCommErrAlreadyOpen;

  const std::string home = HomeFolder();
  const comm::PortPath path =
      comm::PortPathForRun(*number, secure_getenv(comm::kRunDeviceVariable),
                           comm::DeviceLinkFolder(secure_getenv("XDG_CONFIG_HOME"), home.c_str()));
  if (path.error != 0) return path.error;

  // The word belongs to the slot and not to the port, so a pointer from SetCommEventMask keeps its
  // address when COMn is closed and opened again.
  control_abi::UInt16& eventWord = table.eventWords[static_cast<std::size_t>(id)];
  // A gpsd target is no path in the file system, so it branches off before stat and the device
  // checks below.
  if (comm::IsGpsdTarget(path.path)) {
    const std::optional<comm::GpsdLink> link = comm::ParseGpsdLink(path.path);
    if (!link) return kCommErrNoDevice;
    Port::Opened opened = Port::OpenGpsd(id, *link, receiveQueueSize, transmitQueueSize, eventWord);
    if (!opened.port) return opened.error;
    table.ports[static_cast<std::size_t>(id)] = std::move(opened.port);
    return id;
  }

  // The same device under another name. Checked before opening, since our
  // own exclusive mode would make the open fail as "busy" for a user other
  // than root.
  struct stat st {};
  // stat follows symbolic links, so st_rdev is the number of the device itself. Two COM links to
  // one adapter compare equal below, whatever their names.
  if (stat(path.path.c_str(), &st) != 0) return comm::OpenErrorFromErrno(errno);
  if (!S_ISCHR(st.st_mode)) return kCommErrNotSerial;
  for (const auto& open : table.ports)
    if (open && open->Device() == st.st_rdev) return kCommErrAlreadyOpen;
  // Sharing gpsd's device would starve both: its clients and this program.
  if (comm::GpsdHoldsDevice(path.path, comm::kGpsdPort, kGpsdAnswerTime)) return kCommErrBusy;

  Port::Opened opened = Port::Open(id, path.path, receiveQueueSize, transmitQueueSize, eventWord);
  if (!opened.port) return opened.error;
  table.ports[static_cast<std::size_t>(id)] = std::move(opened.port);
  return id;
}

control_abi::Int16 CloseComm(control_abi::Int16 id) {
  std::shared_ptr<Port> port;
  if (id >= 0 && id < kPorts) {
    PortTable& table = Table();
    std::lock_guard lock(table.mu);
    // Moving leaves the slot null, so a second CloseComm of the same id is refused.
    port = std::move(table.ports[static_cast<std::size_t>(id)]);
  }
  if (!port) return kCommRefused;
  // Called after the lock is released: Close may wait about two seconds for the transmit queue,
  // and the other ports stay usable during that time.
  port->Close();
  return 0;
}

control_abi::Int16 GetCommState(control_abi::Int16 id, CommDeviceControl* dcb) {
  const auto port = Find(id);
  // A null dcb is answered like an id that is not open.
  return port && dcb ? port->GetState(*dcb) : control_abi::Int16{kCommStateNotOpen};
}

control_abi::Int16 SetCommState(const CommDeviceControl* dcb) {
  // The block itself names the port through its Id, so a null block has to be caught before the
  // lookup.
  const auto port = dcb ? Find(dcb->Id) : nullptr;
  return port ? port->SetState(*dcb) : control_abi::Int16{kCommStateNotOpen};
}

control_abi::UInt16* SetCommEventMask(control_abi::Int16 id, control_abi::UInt16 mask) {
  const auto port = Find(id);
  return port ? port->SetEventMask(mask) : nullptr;
}

control_abi::UInt16 GetCommEventMask(control_abi::Int16 id, control_abi::Int16 mask) {
  const auto port = Find(id);
  // The cast keeps the bit pattern, so a mask with its top bit set, negative as an Int16, still
  // selects that bit.
  return port ? port->TakeEvents(static_cast<control_abi::UInt16>(mask)) : 0;
}

control_abi::Int16 EnableCommNotification(control_abi::Int16 id, control_abi::WindowHandle window,
                                          control_abi::Int16 receiveThreshold, control_abi::Int16 transmitThreshold) {
  const auto port = Find(id);
  // Refusal is 0 here and success 1, unlike the neighbouring calls, where 0 means done.
  if (!port) return 0;
  port->EnableNotification(window, receiveThreshold, transmitThreshold);
  return 1;
}

control_abi::Int16 EnableCommQuietReceive(control_abi::Int16 id, control_abi::Int16 on) {
  const auto port = Find(id);
  if (!port) return kCommRefused;
  port->EnableQuietReceive(on != 0);
  return 0;
}

control_abi::Int32 EscapeCommFunction(control_abi::Int16 id, control_abi::Int16 function) {
  const auto port = Find(id);
  return port ? port->Escape(function) : kCommRefused;
}

control_abi::Int16 SetCommBreak(control_abi::Int16 id) {
  const auto port = Find(id);
  return port ? port->SetBreak(true) : kCommRefused;
}

control_abi::Int16 ClearCommBreak(control_abi::Int16 id) {
  const auto port = Find(id);
  return port ? port->SetBreak(false) : kCommRefused;
}

control_abi::Int16 FlushComm(control_abi::Int16 id, control_abi::Int16 queue) {
  const auto port = Find(id);
  return port ? port->Flush(queue) : kCommRefused;
}

control_abi::Int16 GetCommError(control_abi::Int16 id, CommQueueStatus* status) {
  const auto port = Find(id);
  if (!port) {
    if (status) *status = CommQueueStatus{0, 0};
    // The result is a word of bits, so a refusal cannot be told as -1, which would read as every
    // error at once. The counts are zeroed so that the caller does not work with old ones.
    return 0;
  }
  return static_cast<control_abi::Int16>(port->TakeErrors(status));
}

int CommGoneCause(control_abi::Int16 id) {
  const auto port = Find(id);
  // 0 also stands for an id that is not open, so the result means something only after
  // kCommErrDeviceGone.
  return port ? port->GoneCause() : 0;
}

control_abi::Int16 ReadComm(control_abi::Int16 id, void* buffer, control_abi::Int16 size) {
  const auto port = Find(id);
  // A size of 0 or less ends here, before the cast to size_t would turn -1 into a huge count. The
  // caller gets 0, the same as for an empty queue.
  if (!port || !buffer || size <= 0) return 0;
  return port->Read(buffer, static_cast<std::size_t>(size));
}

control_abi::Int16 WriteComm(control_abi::Int16 id, const void* buffer, control_abi::Int16 size) {
  const auto port = Find(id);
  // A null buffer is accepted with size 0 only; such an empty write still goes to the port, which
  // decides its result.
  if (!port || size < 0 || (!buffer && size > 0)) return kCommRefused;
  return port->Write(buffer, static_cast<std::size_t>(size));
}

}  // extern "C"
