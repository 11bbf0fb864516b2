#pragma once
// The simulator's end of the serial line: the master side of a
// pseudo-terminal, whose slave the monitor opens as its port.
//
// The slave is set raw once before anything is written, so that bytes are
// not turned into other bytes or echoed back. While no one has the slave open
// the master reports a hang-up and reads fail with EIO: that only means "no
// reader", and what would be written then is dropped, as on a real line with
// nobody listening.

#include <optional>
#include <string>
#include <string_view>

namespace sim {

// One text for a failed system call, errno decoded in one place.
std::string SystemError(std::string_view what, int error);

class PtyLine {
 public:
  static std::optional<PtyLine> Open(std::string& error);
  PtyLine(PtyLine&& other) noexcept;
  PtyLine& operator=(PtyLine&&) = delete;
  ~PtyLine();

  const std::string& SlavePath() const { return slavePath_; }
  int Fd() const { return master_; }

  // The speed the reader set on the slave, in bit/s (0: none the simulator knows).
  int Speed() const;
  // Someone has the slave open.
  bool ReaderPresent() const;

  // Bytes that the reader sent; sets `hungUp` once no one has the slave open
  // and all that was sent before has been read.
  std::string ReadAvailable(bool& hungUp);

  // Writes as much as the line takes now; the rest is dropped (no reader, or
  // a reader that does not read). False only for failures beyond that.
  bool Send(std::string_view bytes, std::string& error);

 private:
  PtyLine(int master, std::string slavePath) : master_(master), slavePath_(std::move(slavePath)) {}
  int master_ = -1;
  std::string slavePath_;
};

// A symbolic link that names the slave for the monitor's port settings.
// Removed at destruction if it still points at the same place.
class DeviceLink {
 public:
  static std::optional<DeviceLink> Create(const std::string& path, const std::string& target, std::string& error);
  DeviceLink(DeviceLink&& other) noexcept;
  DeviceLink& operator=(DeviceLink&&) = delete;
  ~DeviceLink();

 private:
  DeviceLink(std::string path, std::string target) : path_(std::move(path)), target_(std::move(target)) {}
  std::string path_;
  std::string target_;
};

}  // namespace sim
