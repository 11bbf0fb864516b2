// rovantis-sim: a GPS receiver on a pseudo-terminal (see UsageText()).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "tools/sim/command_reader.h"
#include "tools/sim/faults.h"
#include "tools/sim/ips_record_builder.h"
#include "tools/sim/nmea_sentence.h"
#include "tools/sim/options.h"
#include "tools/sim/pty_line.h"
#include "tools/sim/receiver.h"
#include "tools/sim/uart_view.h"

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// A full-speed USB adapter's bulk packet, one per 1 ms frame.
constexpr std::size_t kUsbPacket = 64;

volatile std::sig_atomic_t gStop = 0;
int gWakeWrite = -1;

void OnSignal(int) {
  gStop = 1;
  const char c = 0;
  [[maybe_unused]] const ssize_t n = ::write(gWakeWrite, &c, 1);
}

// Wakes the event loop from a signal handler (self-pipe).
bool InstallSignals(int wakeFds[2], std::string& error) {
  if (::pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = SystemError("cannot create a pipe", errno);
    return false;
  }
  gWakeWrite = wakeFds[1];
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}

void Notice(const std::string& text) { std::fprintf(stderr, "rovantis-sim: %s\n", text.c_str()); }

std::string Printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

enum class LineOutput { None, Ips, Nmea };

// Following the speed with a receiver speed given, every speed but 9600 bit/s
// is the NMEA receiver's (seen as garbage where it is not its own).
LineOutput OutputAt(OutputKind kind, int speed, int nmeaSpeed) {
  switch (kind) {
    case OutputKind::Ips: return LineOutput::Ips;
    case OutputKind::Nmea: return LineOutput::Nmea;
    case OutputKind::FollowSpeed: break;
  }
  if (speed == 9600) return LineOutput::Ips;
  if (speed == 4800 || nmeaSpeed > 0) return LineOutput::Nmea;
  return LineOutput::None;
}

const char* Describe(LineOutput o) {
  switch (o) {
    case LineOutput::Ips: return "IPS-3000 records";
    case LineOutput::Nmea: return "NMEA 0183 sentences";
    case LineOutput::None: break;
  }
  return "nothing until the line is at 9600 or 4800 bit/s";
}

class Session {
 public:
  Session(const Options& options, PtyLine& line, int wakeFd, std::int64_t startEpoch, Clock::time_point firstSlot)
      : options_(options),
        line_(line),
        wakeFd_(wakeFd),
        receiver_(ReceiverConfig{options.latDeg, options.lonDeg, startEpoch, options.seed, options.invalidStart,
                                 options.invalidEvery, options.datum, options.standing}),
        planner_(options.faults, options.seed ^ 0x5EED5EEDULL),
        mode_(options.displayMode),
        firstSlot_(firstSlot),
        period_(nanoseconds(1'000'000'000 / options.rate)) {}

  // Runs until a signal or the last fix is out; false on a line failure.
  bool Run() {
    std::string error;
    while (!gStop) {
      const auto now = Clock::now();
      if (queue_.empty() && MoreFixes() && now >= SlotAt(fixes_)) Produce(now);
      if (queue_.empty() && !MoreFixes()) return true;
      if (!queue_.empty() && now >= writeAt_ && !WriteChunk(now, error)) {
        Notice(error);
        return false;
      }
      Wait(queue_.empty() ? SlotAt(fixes_) : writeAt_);
    }
    return true;
  }

 private:
  bool MoreFixes() const { return !options_.count || fixes_ < *options_.count; }
  Clock::time_point SlotAt(std::int64_t n) const { return firstSlot_ + period_ * n; }

  void Produce(Clock::time_point now) {
    const Fix fix = receiver_.Next();
    const LineOutput kind = OutputAt(options_.kind, line_.Speed(), options_.nmeaSpeed);
    if (kind != lastKind_) {
      const int speed = line_.Speed();
      Notice((speed > 0 ? "line at " + std::to_string(speed) + " bit/s" : std::string("line at an unusual speed")) +
             ": sending " + Describe(kind));
      lastKind_ = kind;
    }
    std::string out;
    if (kind == LineOutput::Ips) out = ips::Line(fix, mode_);
    if (kind == LineOutput::Nmea) out = nmea::Cycle(fix, options_.cycle);
    // A line set to another speed than the receiver's sees garbage.
    const int lineSpeed = line_.Speed();
    if (kind == LineOutput::Nmea && options_.nmeaSpeed > 0 && lineSpeed > 0 && lineSpeed != options_.nmeaSpeed) {
      out = SeenAtSpeed(out, options_.nmeaSpeed, lineSpeed);
    }
    for (auto& p : planner_.Plan(fixes_, std::move(out))) queue_.push_back(std::move(p));
    ++fixes_;
    writeAt_ = std::max(writeAt_, now);
  }

  // One chunk of the front piece; paced chunks take their wire time at
  // 10 bits a byte (start, 8 data, stop), a pty having no pacing of its own.
  bool WriteChunk(Clock::time_point now, std::string& error) {
    Piece& piece = queue_.front();
    const int speed = line_.Speed() > 0 ? line_.Speed() : 9600;
    const bool usb = piece.paced && options_.usbBursts;
    const bool paced = piece.paced && options_.pace && !usb;
    const std::size_t left = piece.bytes.size() - offset_;
    std::size_t chunk = paced ? std::min(left, std::max<std::size_t>(1, static_cast<std::size_t>(speed) / 1000)) : left;
    if (usb) chunk = std::min<std::size_t>(left, kUsbPacket);
    if (!line_.Send(std::string_view(piece.bytes).substr(offset_, chunk), error)) return false;
    offset_ += chunk;
    // A late wake-up is not made good by a burst later: at most 20 ms of debt.
    writeAt_ = std::max(writeAt_, now - milliseconds(20));
    if (paced) writeAt_ += nanoseconds(static_cast<long long>(chunk) * 10 * 1'000'000'000LL / speed);
    if (usb) writeAt_ += milliseconds(1);
    if (offset_ == piece.bytes.size()) {
      writeAt_ += milliseconds(piece.pauseAfterMs);
      queue_.pop_front();
      offset_ = 0;
    }
    return true;
  }

  // Sleeps until `deadline`, a signal, or input from the reader. While no one
  // has the slave open the master stays readable (hang-up), so it is left out
  // of the poll and looked at again every 20 ms.
  void Wait(Clock::time_point deadline) {
    auto timeout = std::max(nanoseconds(0), std::chrono::duration_cast<nanoseconds>(deadline - Clock::now()));
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {line_.Fd(), POLLIN, 0}};
    nfds_t count = 2;
    if (hungUp_) {
      count = 1;
      timeout = std::min<nanoseconds>(timeout, milliseconds(20));
    }
    const timespec ts{static_cast<time_t>(timeout.count() / 1'000'000'000),
                      static_cast<long>(timeout.count() % 1'000'000'000)};
    if (::ppoll(fds, count, &ts, nullptr) > 0 && (fds[0].revents & POLLIN)) {
      char buf[16];
      while (::read(wakeFd_, buf, sizeof buf) > 0) {
      }
    }
    for (const std::string& command : commands_.Feed(line_.ReadAvailable(hungUp_))) Apply(command);
  }

  void Apply(const std::string& command) {
    if (command == "@DMS") {
      mode_ = ips::DisplayMode::DegreesMinutesSeconds;
      Notice("@DMS: positions in degrees, minutes and seconds");
    } else if (command == "@DMD") {
      mode_ = ips::DisplayMode::DegreesDecimalMinutes;
      Notice("@DMD: positions in degrees and decimal minutes");
    } else if (command.starts_with('@')) {
      Notice("ignored command " + Printable(command));
    }
    // Anything else is not meant for the receiver (for example a reader that
    // left echo on sends our own lines back).
  }

  const Options& options_;
  PtyLine& line_;
  int wakeFd_;
  Receiver receiver_;
  FaultPlanner planner_;
  CommandReader commands_;
  ips::DisplayMode mode_;
  Clock::time_point firstSlot_;
  nanoseconds period_;
  std::int64_t fixes_ = 0;
  std::deque<Piece> queue_;
  std::size_t offset_ = 0;
  Clock::time_point writeAt_{};
  bool hungUp_ = false;
  std::optional<LineOutput> lastKind_;
};

int Run(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const ParsedOptions parsed = ParseOptions(args);
  if (parsed.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (!parsed.options) {
    Notice(parsed.error);
    std::fputs(UsageText().c_str(), stderr);
    return 2;
  }
  const Options& options = *parsed.options;

  std::string error;
  int wakeFds[2] = {-1, -1};
  if (!InstallSignals(wakeFds, error)) {
    Notice(error);
    return 1;
  }
  std::optional<PtyLine> line = PtyLine::Open(error);
  if (!line) {
    Notice(error);
    return 1;
  }
  std::optional<DeviceLink> link;
  if (!options.linkPath.empty()) {
    std::optional<DeviceLink> created = DeviceLink::Create(options.linkPath, line->SlavePath(), error);
    if (!created) {
      Notice(error);
      return 1;
    }
    link.emplace(std::move(*created));
  }
  std::printf("%s\n", line->SlavePath().c_str());
  std::fflush(stdout);

  // Without a given start the fixes follow the computer's UTC clock, the
  // first one on the next whole second.
  std::int64_t startEpoch = 0;
  Clock::time_point firstSlot = Clock::now();
  if (options.startEpoch) {
    startEpoch = *options.startEpoch;
  } else {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    startEpoch = ts.tv_sec + 1;
    firstSlot += nanoseconds(1'000'000'000 - ts.tv_nsec);
  }
  Session session(options, *line, wakeFds[0], startEpoch, firstSlot);
  return session.Run() ? 0 : 1;
}

}  // namespace
}  // namespace sim

int main(int argc, char** argv) { return sim::Run(argc, argv); }
