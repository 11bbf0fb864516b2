#pragma once
// A port that reads a gpsd server instead of a device: the link names it,
// the server is asked for its NMEA stream, and its own reports are kept out
// of the bytes the port delivers. Plain socket protocol: two short texts, and
// the socket sits in the port thread's poll like a terminal does.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace comm {

inline constexpr std::string_view kGpsdScheme = "gpsd:";
inline constexpr int kGpsdPort = 2947;

struct GpsdLink {
  std::string host = "localhost";
  int port = kGpsdPort;
  std::string device;  // one of the server's devices; empty: all

  bool operator==(const GpsdLink&) const = default;
};

// Whether a link target names a gpsd server at all (then it is never a path).
bool IsGpsdTarget(std::string_view target);

// "gpsd:", "gpsd://", "gpsd://host", "gpsd://host:port", "gpsd://[v6]:port",
// each optionally followed by a device path ("gpsd://host:port/dev/ttyUSB0").
// nullopt for a malformed one (bad port, junk after the host).
std::optional<GpsdLink> ParseGpsdLink(std::string_view target);

// The request for the NMEA stream of `device` (all devices when empty).
std::string GpsdWatchRequest(const std::string& device);

// Passes on the lines of the stream that are the receiver's and keeps the
// server's own reports (JSON objects, a line starting with '{') out of them.
// Decided at a line's first byte, so that the receiver's bytes pass at once.
// Reports are kept whole (up to kLongestReport bytes) for the caller to read.
class GpsdLineFilter {
 public:
  static constexpr std::size_t kLongestReport = 64 * 1024;

  // Writes what passes to `out` (room for n bytes); returns its length.
  std::size_t Filter(const std::uint8_t* in, std::size_t n, std::uint8_t* out);
  // The reports completed since the last call.
  std::vector<std::string> TakeReports();
  void Reset() { *this = GpsdLineFilter(); }

 private:
  bool lineStart_ = true;
  bool dropping_ = false;
  std::string report_;
  std::vector<std::string> reports_;
};

// What a report of the server says about `device`: that it has gone (a
// DEVICE report with "activated":0 for it, or a DEVICES report without it),
// or nothing.
bool GpsdReportsDeviceGone(std::string_view report, const std::string& device);

// A connection to the server of `link` that streams the NMEA of one device:
// the link's own, or without one the first the server reports. The server is
// asked for its devices before the stream is asked for.
struct GpsdStream {
  int fd = -1;          // the socket when error is 0
  int error = 0;        // kCommErrNoDevice: no answer; kCommErrGpsdNoDevice: not the device
  std::string device;   // the device streamed
  int systemError = 0;  // errno of a failed connection
};
GpsdStream OpenGpsdStream(const GpsdLink& link, std::chrono::milliseconds connectTime,
                          std::chrono::milliseconds answerTime);

// Connects to host:port within `timeout`; returns the socket (nonblocking,
// close-on-exec), or -1 with errno set.
int ConnectTcp(const std::string& host, int port, std::chrono::milliseconds timeout);

// The device paths in a DEVICES report ("path":"..." of each device).
std::vector<std::string> GpsdDevicePaths(std::string_view report);

// Whether the gpsd at 127.0.0.1:`port` holds `path` (links resolved on both
// sides). No answer within `timeout`, or no gpsd: false.
bool GpsdHoldsDevice(const std::string& path, int port, std::chrono::milliseconds timeout);

}  // namespace comm
