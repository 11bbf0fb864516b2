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

// The request for the NMEA stream, with the device when one is named.
std::string GpsdWatchRequest(const GpsdLink& link);

// Passes on the lines of the stream that are the receiver's and drops the
// server's own reports (JSON objects, a line starting with '{'). Decided at
// a line's first byte, so that the receiver's bytes pass at once.
class GpsdLineFilter {
 public:
  // Writes what passes to `out` (room for n bytes); returns its length.
  std::size_t Filter(const std::uint8_t* in, std::size_t n, std::uint8_t* out);

 private:
  bool lineStart_ = true;
  bool dropping_ = false;
};

// Connects to host:port within `timeout`; returns the socket (nonblocking,
// close-on-exec), or -1 with errno set.
int ConnectTcp(const std::string& host, int port, std::chrono::milliseconds timeout);

// The device paths in a DEVICES report ("path":"..." of each device).
std::vector<std::string> GpsdDevicePaths(std::string_view report);

// Whether the gpsd at localhost:`port` holds `path` (links resolved on both
// sides). No answer within `timeout`, or no gpsd: false.
bool GpsdHoldsDevice(const std::string& path, int port, std::chrono::milliseconds timeout);

}  // namespace comm
