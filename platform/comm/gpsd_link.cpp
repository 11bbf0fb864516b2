/*
 * Opens a stream of NMEA data from a gpsd server over TCP. A link text is parsed into host, port
 * and device; OpenGpsdStream then connects, asks for the device list, picks one device and only
 * then requests its stream. GpsdLineFilter splits bytes of such a stream into receiver lines and
 * server reports, and GpsdReportsDeviceGone judges a report. GpsdHoldsDevice puts the same list
 * question to a local server. Waits count down to a fixed end time, so several steps can share one
 * limit.
 */
#include "platform/comm/gpsd_link.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/comm/comm.h"

namespace comm {
namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point end) {
  // Rounded up, so 0.4 ms left still waits 1 ms instead of giving up early. An end already past
  // gives 0, as a negative time would make poll wait without limit.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// One connection attempt of `timeout` to a resolved address.
int ConnectOne(const addrinfo& a, Clock::time_point end) {
  const int fd = socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
  if (fd < 0) return -1;
  if (connect(fd, a.ai_addr, a.ai_addrlen) == 0) return fd;
  if (errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    int error = ETIMEDOUT;
    if (poll(&p, 1, MillisecondsLeft(end)) == 1) {
      // poll also wakes for a refused connection; SO_ERROR tells which it was, with 0 for
      // connected. Without a wake-up in time, ETIMEDOUT stands.
      socklen_t length = sizeof error;
      if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    }
    if (error == 0) return fd;
    errno = error;
  }
  const int saved = errno;
  close(fd);
  errno = saved;
  return -1;
}

std::string RealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

bool SameDevice(const std::string& a, const std::string& b) {
  if (RealPath(a) == RealPath(b)) return true;
  struct stat sa {
  }, sb{};
  // Two different nodes can carry the same device number. Only character devices are compared this
  // way, because st_rdev says nothing for an ordinary file.
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode) &&
         sa.st_rdev == sb.st_rdev;
}

}  // namespace

bool IsGpsdTarget(std::string_view target) { return target.starts_with(kGpsdScheme); }

std::optional<GpsdLink> ParseGpsdLink(std::string_view target) {
  if (!IsGpsdTarget(target)) return std::nullopt;
  std::string_view rest = target.substr(kGpsdScheme.size());
  GpsdLink link;
  if (rest.empty()) return link;
  if (!rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);
  const std::size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  if (slash != std::string_view::npos) link.device = std::string(rest.substr(slash));

  std::string_view host = authority;
  std::string_view port;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (!after.starts_with(':')) return std::nullopt;
      port = after.substr(1);
    }
  } else if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (!host.empty()) link.host = std::string(host);
  if (!port.empty()) {
    int value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (error != std::errc{} || end != port.data() + port.size() || value < 1 || value > 65535) return std::nullopt;
    link.port = value;
  } else if (authority.ends_with(':')) {
    return std::nullopt;
  }
  if (link.device.find_first_of("\"\\") != std::string::npos) return std::nullopt;  // kept out of the request
  return link;
}

std::string GpsdWatchRequest(const std::string& device) {
  // The server's own reports as well: only they say that a device has gone.
  std::string request = R"(?WATCH={"enable":true,"json":true,"nmea":true)";
  if (!device.empty()) request += R"(,"device":")" + device + '"';
  return request + "};\n";
}

// State carries over between calls, so a read may cut a line anywhere. Writing never gets ahead of
// reading, so out may be the same buffer as in.
std::size_t GpsdLineFilter::Filter(const std::uint8_t* in, std::size_t n, std::uint8_t* out) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t c = in[i];
    if (lineStart_) {
      dropping_ = c == '{';
      lineStart_ = false;
    }
    if (!dropping_) {
      out[length++] = c;
    } else if (c == '\n') {
      // The newline ends the report and is not stored. Bytes beyond kLongestReport are dropped,
      // yet the report is still handed over, cut short.
      reports_.push_back(std::move(report_));
      report_.clear();
    } else if (report_.size() < kLongestReport) {
      report_ += static_cast<char>(c);
    }
    if (c == '\n') lineStart_ = true;
  }
  return length;
}

std::vector<std::string> GpsdLineFilter::TakeReports() {
  std::vector<std::string> taken;
  taken.swap(reports_);
  return taken;
}

bool GpsdReportsDeviceGone(std::string_view report, const std::string& device) {
  auto named = [&](std::string_view r) {
    for (const std::string& p : GpsdDevicePaths(r))
      if (p == device) return true;
    return false;
  };
  // A DEVICES report is taken as the full list, so absence means gone; a DEVICE report has to name
  // the device. The closing quote in the search text keeps the two classes apart. Paths are
  // compared as text, so device has to be in the server's spelling.
  if (report.find(R"("class":"DEVICES")") != std::string_view::npos) return !named(report);
  if (report.find(R"("class":"DEVICE")") != std::string_view::npos)
    return named(report) && report.find(R"("activated":0)") != std::string_view::npos;
  return false;
}

int ConnectTcp(const std::string& host, int port, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) {
    errno = EHOSTUNREACH;
    return -1;
  }
  int fd = -1;
  int error = ECONNREFUSED;
  // The addresses are tried in turn against one common end, and the last failure is the one
  // reported.
  for (const addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ConnectOne(*a, end);
    if (fd < 0) error = errno;
  }
  freeaddrinfo(found);
  if (fd < 0) errno = error;
  return fd;
}

std::vector<std::string> GpsdDevicePaths(std::string_view report) {
  std::vector<std::string> paths;
  constexpr std::string_view kKey = R"("path":")";
  // The text "path":"\/dev\/ttyS0" yields /dev/ttyS0: a backslash is skipped and the character
  // after it taken as it is.
  for (std::size_t at = report.find(kKey); at != std::string_view::npos; at = report.find(kKey, at)) {
    at += kKey.size();
    std::string path;
    for (; at < report.size() && report[at] != '"'; ++at) {
      if (report[at] == '\\' && at + 1 < report.size()) ++at;  // "\/" and the like
      path += report[at];
    }
    paths.push_back(std::move(path));
  }
  return paths;
}

// Asks for the server's devices and reads up to the answer's line; nullopt
// when none came by `end`.
static std::optional<std::vector<std::string>> AskDevices(int fd, Clock::time_point end) {
  constexpr std::string_view kAsk = "?DEVICES;\n";
  if (send(fd, kAsk.data(), kAsk.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(kAsk.size())) return std::nullopt;
  std::string got;
  // The greeting comes first; the answer is the line with the DEVICES class.
  for (;;) {
    // Searched from the start after each read, since the class text can arrive split over two.
    // Parsing waits for the newline, so a list is not taken half received.
    const std::size_t report = got.find(R"("class":"DEVICES")");
    if (report != std::string::npos) {
      const std::size_t lineEnd = got.find('\n', report);
      if (lineEnd != std::string::npos) return GpsdDevicePaths(std::string_view(got).substr(report, lineEnd - report));
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, MillisecondsLeft(end)) != 1) return std::nullopt;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // 0 means the server closed the connection. The size limit, about 1 MiB, ends the wait on a
    // server that keeps sending other lines.
    if (n <= 0 || got.size() > 1 << 20) return std::nullopt;
    got.append(buffer, static_cast<std::size_t>(n));
  }
}

GpsdStream OpenGpsdStream(const GpsdLink& link, std::chrono::milliseconds connectTime,
                          std::chrono::milliseconds answerTime) {
  GpsdStream stream;
  stream.error = kCommErrNoDevice;
  const int fd = ConnectTcp(link.host, link.port, connectTime);
  if (fd < 0) {
    stream.systemError = errno;
    return stream;
  }
  const std::optional<std::vector<std::string>> devices = AskDevices(fd, Clock::now() + answerTime);
  if (devices) {
    stream.error = kCommErrGpsdNoDevice;
    for (const std::string& p : *devices) {
      // Without a device in the link, the first one reported, kept from then on.
      if (link.device.empty() || p == link.device || SameDevice(link.device, p)) {
        // Keeps the server's spelling, not the link's, because GpsdReportsDeviceGone compares
        // text.
        stream.device = p;
        stream.error = 0;
        break;
      }
    }
  }
  const std::string watch = GpsdWatchRequest(stream.device);
  if (stream.error == 0 && send(fd, watch.data(), watch.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(watch.size()))
    stream.error = kCommErrNoDevice;
  if (stream.error != 0) {
    close(fd);
    return stream;
  }
  // From here the caller owns the socket; after a failure fd stays -1.
  stream.fd = fd;
  return stream;
}

bool GpsdHoldsDevice(const std::string& path, int port, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  // Every open of a device asks: no name lookup, only the loopback address
  // gpsd listens on by default, so a machine without gpsd pays one refused
  // connection.
  sockaddr_in loopback{};
  loopback.sin_family = AF_INET;
  loopback.sin_port = htons(static_cast<std::uint16_t>(port));
  loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addrinfo address{};
  address.ai_family = AF_INET;
  address.ai_socktype = SOCK_STREAM;
  address.ai_addr = reinterpret_cast<sockaddr*>(&loopback);
  address.ai_addrlen = sizeof loopback;
  const int fd = ConnectOne(address, end);
  if (fd < 0) return false;
  bool held = false;
  // Connecting and asking share the one end, so timeout bounds both together.
  if (const auto devices = AskDevices(fd, end))
    for (const std::string& p : *devices) held = held || SameDevice(path, p);
  close(fd);
  return held;
}

}  // namespace comm
