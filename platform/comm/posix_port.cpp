#include "platform/comm/posix_port.h"

#include <fcntl.h>
#include <linux/major.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/comm/line_settings.h"
#include "platform/comm/open_error.h"

namespace comm {
namespace {

using Clock = std::chrono::steady_clock;

// The longest CloseComm waits for the transmit queue to go out.
constexpr auto kMaxDrain = std::chrono::milliseconds(2000);

constexpr auto kGpsdConnectTime = std::chrono::milliseconds(2000);
constexpr auto kGpsdAnswerTime = std::chrono::milliseconds(1000);
// After a gpsd server went away: how often it is tried again, and how long
// a try may hold up a close.
constexpr auto kGpsdRetry = std::chrono::milliseconds(3000);
constexpr auto kGpsdRetryTime = std::chrono::milliseconds(500);

bool ReadCounters(int fd, LineCounters& out) {
  serial_icounter_struct c{};
  if (ioctl(fd, TIOCGICOUNT, &c) != 0) return false;
  out.frame = static_cast<std::uint32_t>(c.frame);
  out.parity = static_cast<std::uint32_t>(c.parity);
  out.overrun = static_cast<std::uint32_t>(c.overrun);
  out.bufferOverrun = static_cast<std::uint32_t>(c.buf_overrun);
  out.breaks = static_cast<std::uint32_t>(c.brk);
  return true;
}

// A device without modem lines or break (a pseudo-terminal) answers these.
bool NotOffered(int error) { return error == ENOTTY || error == EINVAL; }

bool SetModemLine(int fd, int line, bool on) {
  int bits = line;
  return ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0 || NotOffered(errno);
}

// What a gpsd port reports as its line until the program sets one.
CommDeviceControl GpsdLineBlock(control_abi::Int16 id) {
  CommDeviceControl dcb{};
  dcb.Id = id;
  dcb.BaudRate = kCommSpeed4800;
  dcb.ByteSize = 8;
  dcb.Flags = kDcbBinary;
  dcb.XonChar = 0x11;
  dcb.XoffChar = 0x13;
  return dcb;
}

bool NeverALine(dev_t device) {
  constexpr unsigned kPtmxMinor = 2;  // /dev/ptmx and /dev/pts/ptmx
  return major(device) == TTYAUX_MAJOR && minor(device) == kPtmxMinor;
}

bool PseudoTerminal(dev_t device) {
  const unsigned m = major(device);
  return m >= UNIX98_PTY_SLAVE_MAJOR && m < UNIX98_PTY_SLAVE_MAJOR + UNIX98_PTY_MAJOR_COUNT;
}

// Whether the line's speed bounds what comes in. A USB modem and a
// Bluetooth line take their input at the bus's pace: read in lines, one long
// line of theirs could pass the system's buffer before a wait runs out. (A
// pseudo-terminal's writer may outrun the speed too; it is read in lines all
// the same, as the simulator and the tests stand in for a receiver there.)
bool SpeedBoundsInput(dev_t device) {
  constexpr unsigned kRfcommMajor = 216;
  const unsigned m = major(device);
  return m != USB_ACM_MAJOR && m != kRfcommMajor;
}

// Time for `bytes` at the line's speed, with a margin, at most kMaxDrain.
Clock::duration DrainTime(std::size_t bytes, unsigned bitsPerSecond) {
  if (bitsPerSecond == 0) return kMaxDrain;
  const auto line = std::chrono::milliseconds(bytes * 10 * 1000 / bitsPerSecond);
  return std::min<Clock::duration>(line + std::chrono::milliseconds(100), kMaxDrain);
}

}  // namespace

Port::Port(control_abi::Int16 id, int fd, std::size_t receiveSize, std::size_t transmitSize,
           control_abi::UInt16& eventWord)
    : id_(id), fd_(fd), rx_(receiveSize), tx_(transmitSize), events_(eventWord) {
  events_ = 0;
}

Port::Opened Port::Open(control_abi::Int16 id, const std::string& path, std::size_t receiveSize,
                        std::size_t transmitSize, control_abi::UInt16& eventWord) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {nullptr, OpenErrorFromErrno(errno)};
  std::shared_ptr<Port> port(new Port(id, fd, receiveSize, transmitSize, eventWord));
  const control_abi::Int16 error = port->Prepare();
  if (error != 0) return {nullptr, error};
  return {std::move(port), 0};
}

control_abi::Int16 Port::Prepare() {
  struct stat st {};
  if (fstat(fd_, &st) != 0) return OpenErrorFromErrno(errno);
  if (!S_ISCHR(st.st_mode)) return kCommErrNotSerial;
  device_ = st.st_rdev;
  pseudoTerminal_ = PseudoTerminal(device_);
  speedBounds_ = SpeedBoundsInput(device_);
  // Never a receiver: the multiplexer hands out a new pty master, and the
  // program's own terminal is the user's keyboard and screen.
  if (NeverALine(device_) || tcgetsid(fd_) == getsid(0)) return kCommErrNotSerial;

  termios t{};
  if (tcgetattr(fd_, &t) != 0) return OpenErrorFromErrno(errno);
  // Exclusive mode does not stop root, so the lock is what keeps out another
  // process; it also catches the same device opened here under two names.
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) return OpenErrorFromErrno(errno);
  exclusive_ = ioctl(fd_, TIOCEXCL) == 0;

  found_ = t;
  foundKept_ = true;
  MakeRaw(t);
  if (tcsetattr(fd_, TCSANOW, &t) != 0) return OpenErrorFromErrno(errno);
  // A hardware queue starts empty: drop what the device kept while closed.
  if (tcflush(fd_, TCIOFLUSH) != 0) return OpenErrorFromErrno(errno);
  countersKept_ = ReadCounters(fd_, counters_);

  CommDeviceControl initial{};
  initial.Id = id_;
  dcb_ = DcbFromTermios(t, initial);
  parityOn_ = t.c_cflag & PARENB;
  bitsPerSecond_ = BitsPerSecond(cfgetospeed(&t));
  inputFlow_ = t.c_cflag & CRTSCTS;
  throttle_.SetLimits(rx_.Capacity(), dcb_.XonLim, dcb_.XoffLim);
  quiet_.SetInterval(QuietInterval(BitsPerSecond(cfgetospeed(&t))));

  return Start();
}

Port::Opened Port::OpenGpsd(control_abi::Int16 id, const GpsdLink& link, std::size_t receiveSize,
                            std::size_t transmitSize, control_abi::UInt16& eventWord) {
  // Not running, not reachable or no such host: no device there.
  const GpsdStream stream = OpenGpsdStream(link, kGpsdConnectTime, kGpsdAnswerTime);
  if (stream.fd < 0) {
    const bool noFile = stream.systemError == EMFILE || stream.systemError == ENFILE;
    return {nullptr, noFile ? control_abi::Int16{kCommErrTooManyPorts} : static_cast<control_abi::Int16>(stream.error)};
  }
  std::shared_ptr<Port> port(new Port(id, stream.fd, receiveSize, transmitSize, eventWord));
  port->gpsd_ = true;
  port->gpsdLink_ = link;
  port->gpsdLink_.device = stream.device;
  // What a receiver's line would start with; only the block sees it.
  port->dcb_ = GpsdLineBlock(id);
  port->quiet_.SetInterval(QuietInterval(0));
  // The socket holds the server back when the queue is full, as a handshake would.
  port->inputFlow_ = true;
  port->throttle_.SetLimits(port->rx_.Capacity(), port->dcb_.XonLim, port->dcb_.XoffLim);
  const control_abi::Int16 error = port->Start();
  if (error != 0) return {nullptr, error};
  return {std::move(port), 0};
}

control_abi::Int16 Port::Start() {
  wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0) return OpenErrorFromErrno(errno);
  try {
    thread_ = std::thread(&Port::Run, this);
  } catch (const std::system_error&) {
    return kCommErrSystem;
  }
  return 0;
}

Port::~Port() {
  Close();
  if (foundKept_) {
    // As found, but a close must not hang up a line the monitor leaves.
    termios back = found_;
    back.c_cflag &= ~HUPCL;
    tcsetattr(fd_, TCSANOW, &back);
  }
  events_ = 0;
  if (exclusive_) ioctl(fd_, TIOCNXCL);
  close(fd_);  // also releases the lock
  if (wake_ >= 0) close(wake_);
}

void Port::Close() {
  {
    std::lock_guard n(notifyMu_);
    std::lock_guard l(mu_);
    window_ = nullptr;
    receiveTrigger_.Disable();
    transmitTrigger_.Disable();
  }
  termios t{};
  const unsigned bps = tcgetattr(fd_, &t) == 0 ? BitsPerSecond(cfgetospeed(&t)) : 0;
  {
    std::lock_guard l(mu_);
    if (closing_) return;
    closing_ = true;
    if (breakOn_) {
      ioctl(fd_, TIOCCBRK);
      breakOn_ = false;
    }
    // A line already found held would only hold the close up as well.
    drainDeadline_ = stall_.Held() ? Clock::now() : Clock::now() + DrainTime(tx_.size(), bps);
  }
  Wake();
  if (thread_.joinable()) thread_.join();
  bool undelivered = false;
  {
    std::lock_guard l(mu_);
    undelivered = (!tx_.empty() || stall_.Held()) && !gone_;
  }
  // What could not go out in time would hold up close(): drop it.
  if (undelivered) tcflush(fd_, TCOFLUSH);
}

void Port::Run() {
  MarkDecoder decoder;
  for (;;) {
    if (retrying_) {
      if (!TryGpsdAgain()) return;
      continue;
    }
    bool wantWrite = false;
    bool wantRead = true;
    int timeout = -1;
    control_abi::UInt16 quietFlags = 0;
    OutputStall::Verdict output = OutputStall::Verdict::Wait;
    bool watch = false;
    bool linesAllowed = false;
    std::size_t lineThreshold = 0;
    unsigned bitsPerSecond = 0;
    {
      std::lock_guard l(mu_);
      watch = outputFlow_ && (!tx_.empty() || stall_.Due());
    }
    if (watch) LookAtLine();
    {
      std::lock_guard l(mu_);
      if (resetDecoder_) {
        decoder.Reset();
        resetDecoder_ = false;
      }
      if (watch) output = WatchOutput(timeout);
      if (closing_) {
        const auto now = Clock::now();
        if (tx_.empty() || now >= drainDeadline_) return;
        const int left = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(drainDeadline_ - now).count());
        timeout = timeout < 0 ? left : std::min(timeout, left);
      }
      wantWrite = !tx_.empty() && !breakOn_;
      wantRead = !inputFlow_ || !throttle_.Update(rx_.size());
      // Lines only where a notice waits for line ends and the threshold:
      // a program told of every byte, or not told at all, reads them raw.
      const int threshold = receiveTrigger_.Threshold();
      linesAllowed = speedBounds_ && wantRead && window_ && quietOn_ && threshold > 1 && bitsPerSecond_ > 0;
      // In lines every line is announced at its end, so what the queue holds
      // has been told: the wait need not shrink while the program reads it.
      lineThreshold = static_cast<std::size_t>(threshold);
      bitsPerSecond = bitsPerSecond_;
    }
    const bool dropped = output != OutputStall::Verdict::Wait;
    if (dropped) DropOutput(output == OutputStall::Verdict::DropAndTell);
    if (dropped) continue;  // the emptied queue is judged afresh
    lineMode_.Allow(linesAllowed, Clock::now());
    if (lineMode_.Wanted() != readUntil_) ApplyReadUntil(lineMode_.Wanted());
    std::optional<Clock::time_point> linesDue;
    if (readUntil_ != ReadUntil::Any) linesDue = lineMode_.Deadline(LineWaitLimit(bitsPerSecond, lineThreshold));
    if (linesDue) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*linesDue - Clock::now()).count();
      const int wait = static_cast<int>(std::max<decltype(left)>(left, 0));
      timeout = timeout < 0 ? wait : std::min(timeout, wait);
    }
    {
      std::lock_guard l(mu_);
      quietFlags = QuietNotice(timeout, linesDue.has_value());
    }
    Notify(quietFlags);
    // Hang-ups are reported whatever is asked, so a held-back read still
    // hears of a vanished device.
    const short asked = static_cast<short>((wantRead ? POLLIN : 0) | (wantWrite ? POLLOUT : 0));
    std::array<pollfd, 2> fds{{{fd_, asked, 0}, {wake_, POLLIN, 0}}};
    if (poll(fds.data(), fds.size(), timeout) < 0) {
      if (errno == EINTR) continue;
      if (Lost(errno)) continue;
      return;
    }
    if (fds[1].revents & POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t n = read(wake_, &count, sizeof count);
    }
    const short events = fds[0].revents;
    const bool hungUp = events & (POLLHUP | POLLERR | POLLNVAL);
    // Read in lines, the system shows nothing of a line not yet whole: once
    // the wait ran out, or the line hung up, what lies there is read raw.
    const bool ranOut = linesDue && !(events & POLLIN) && Clock::now() >= *linesDue;
    if (readUntil_ != ReadUntil::Any && (ranOut || hungUp)) ApplyReadUntil(ReadUntil::Any);
    // errno is cleared first so that a line that ended without an error
    // (end of file, hang-up) is told as 0, not as an older call's error.
    errno = 0;
    std::size_t got = 0;
    const bool lost = (((events & POLLIN) || (hungUp && wantRead) || ranOut) && !Receive(decoder, hungUp, got)) ||
                      (hungUp && !wantRead) || ((events & POLLOUT) && !Send());
    if (ranOut) lineMode_.OnTimeout(got);
    if (lost && !Lost(errno)) return;
  }
}

bool Port::Lost(int cause) {
  MarkGone(cause);
  if (!gpsd_) return false;
  retrying_ = true;
  return true;
}

bool Port::TryGpsdAgain() {
  // The dead connection stays open under the port's descriptor until the
  // new one takes its place, so no other call meets a reused number.
  const auto next = Clock::now() + kGpsdRetry;
  for (;;) {
    {
      std::lock_guard l(mu_);
      if (closing_) return false;
    }
    const auto now = Clock::now();
    if (now >= next) break;
    pollfd wake{wake_, POLLIN, 0};
    const int left = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count());
    if (poll(&wake, 1, left) > 0) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t n = read(wake_, &count, sizeof count);
    }
  }
  const GpsdStream stream = OpenGpsdStream(gpsdLink_, kGpsdRetryTime, kGpsdRetryTime);
  if (stream.fd < 0) return true;  // the next try in a while
  dup3(stream.fd, fd_, O_CLOEXEC);
  close(stream.fd);
  gpsdFilter_.Reset();
  retrying_ = false;
  control_abi::UInt16 flags = 0;
  {
    std::lock_guard l(mu_);
    gone_ = false;
    goneCause_ = 0;
    errors_ |= kCommErrLinkBack;
    flags = NoteEvents(kCommEventError);
  }
  Notify(flags);
  return true;
}

control_abi::UInt16 Port::QuietNotice(int& timeout, bool inLines) {
  const std::optional<Clock::time_point> due = quiet_.Due();
  if (!due) return 0;
  if (!quietOn_ || !window_ || !receiveTrigger_.HoldsBack(rx_.size())) {
    quiet_.Delivered();  // nothing to announce, or the threshold does it
    return WithHeldEvent(0);
  }
  const auto now = Clock::now();
  if (now >= *due) {
    quiet_.Delivered();
    return WithHeldEvent(control_abi::kCommNotifyReceive);
  }
  // Read in lines, the bytes after these lie unseen in the system: their
  // line end, or the end of the wait in lines, judges them.
  if (inLines) return 0;
  const int left = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*due - now).count());
  timeout = timeout < 0 ? left : std::min(timeout, left);
  return 0;
}

void Port::LookAtLine() {
  int queued = 0;
  if (ioctl(fd_, TIOCOUTQ, &queued) != 0) queued = 0;
  int modem = 0;
  const bool cts = ioctl(fd_, TIOCMGET, &modem) == 0 && (modem & TIOCM_CTS);
  std::lock_guard l(mu_);
  lineQueued_ = queued;
  ctsUp_ = cts;
}

OutputStall::Verdict Port::WatchOutput(int& timeout) {
  // The line moved when it took bytes from the port or from the system's
  // buffer; with CTS up it is slow, not held.
  const bool moved = sent_ || lineQueued_ < systemQueued_ || ctsUp_;
  sent_ = false;
  systemQueued_ = lineQueued_;
  const auto now = Clock::now();
  // A break holds the output on purpose.
  const bool waiting = (!tx_.empty() && !breakOn_) || lineQueued_ > 0;
  const OutputStall::Verdict verdict = stall_.Look(waiting, moved, now);
  if (const auto due = stall_.Due()) {
    const int left = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*due - now).count());
    timeout = timeout < 0 ? std::max(left, 0) : std::min(timeout, std::max(left, 0));
  }
  return verdict;
}

void Port::DropOutput(bool tell) {
  // The system's buffer first: once the queue reads empty, nothing of it is left.
  tcflush(fd_, TCOFLUSH);
  control_abi::UInt16 flags = 0;
  {
    std::lock_guard l(mu_);
    tx_.Clear();
    ++txGeneration_;
    systemQueued_ = 0;
    if (window_ && transmitTrigger_.OnCount(0)) flags |= control_abi::kCommNotifyTransmit;
    if (tell) {
      errors_ |= kCommErrOutputHeld;
      flags |= NoteEvents(kCommEventError);
    }
  }
  Notify(flags);
}

void Port::ApplyReadUntil(ReadUntil until) {
  std::lock_guard t(termiosMu_);
  termios line{};
  if (tcgetattr(fd_, &line) == 0) {
    SetReadUntil(line, until);
    termios got{};
    if (tcsetattr(fd_, TCSANOW, &line) == 0 && tcgetattr(fd_, &got) == 0 &&
        (got.c_lflag & ICANON) == (line.c_lflag & ICANON)) {
      readUntil_ = until;
      return;
    }
  }
  // A device that will not read in lines is read raw.
  if (until != ReadUntil::Any) lineMode_.Refuse();
}

bool Port::Receive(MarkDecoder& decoder, bool hungUp, std::size_t& got) {
  std::uint64_t generation = 0;
  {
    std::lock_guard l(mu_);
    generation = rxGeneration_;
  }
  std::array<std::uint8_t, kChunk> in;
  std::size_t want = in.size();
  {
    // With handshake, take no more than fits: the rest waits in the system.
    std::lock_guard l(mu_);
    if (inputFlow_) want = std::min(want, rx_.Room());
  }
  if (want == 0) return true;
  const ssize_t n = read(fd_, in.data(), want);
  // Raw with VMIN 1, or in lines without an end-of-file character, a line
  // reads 0 only once hung up.
  if (n == 0) return false;
  if (n < 0) return (errno == EAGAIN || errno == EINTR) && !hungUp;

  std::array<std::uint8_t, kChunk> bytes;
  MarkDecoder::Result marks;
  if (gpsd_)
    marks.length = gpsdFilter_.Filter(in.data(), static_cast<std::size_t>(n), bytes.data());
  else
    marks = decoder.Decode(in.data(), static_cast<std::size_t>(n), bytes.data());
  got = static_cast<std::size_t>(n);
  lineMode_.OnBytes(bytes.data(), marks.length, readUntil_, Clock::now());
  LineCounters now;
  const bool counted = countersKept_ && ReadCounters(fd_, now);

  control_abi::UInt16 flags = 0;
  {
    std::lock_guard l(mu_);
    // Bytes read before a flush of the receive queue went with it: queued
    // after it, they would join the bytes after the flush without a gap.
    if (generation != rxGeneration_) return true;
    control_abi::UInt16 lineErrors = 0;
    if (counted) {
      lineErrors = ErrorBitsFromCounters(counters_, now);
      counters_ = now;
    } else if (!countersKept_ && !gpsd_) {
      lineErrors = ErrorBitsFromMarks(marks, parityOn_);
    }
    // Like a hardware queue: when full, the newest bytes are lost. The loss
    // is told when a read reaches its place (Read).
    rx_.Push(bytes.data(), marks.length);
    errors_ |= lineErrors;
    flags = NoteEvents(static_cast<control_abi::UInt16>((marks.length > 0 ? kCommEventRxChar : 0) |
                                                        (lineErrors != 0 ? kCommEventError : 0)));
    // With quiet receive, a received-character event goes out with the
    // receive notice that announces its bytes: one notification for a line
    // instead of one for every piece of its burst. Errors go out at once.
    if (quietOn_ && lineErrors == 0 && (flags & control_abi::kCommNotifyEvent) != 0) {
      rxCharHeld_ = true;
      flags = static_cast<control_abi::UInt16>(flags & ~control_abi::kCommNotifyEvent);
    }
    if (marks.length > 0) quiet_.OnArrival(Clock::now(), EndsALine(bytes.data(), marks.length));
    if (window_ && receiveTrigger_.OnCount(rx_.size())) {
      flags |= control_abi::kCommNotifyReceive;
      quiet_.Delivered();
    }
    flags = WithHeldEvent(flags);
  }
  Notify(flags);
  // The server's word that the device streamed has gone: a vanished device.
  bool deviceLeft = false;
  if (gpsd_)
    for (const std::string& report : gpsdFilter_.TakeReports())
      deviceLeft = deviceLeft || GpsdReportsDeviceGone(report, gpsdLink_.device);
  return !deviceLeft;
}

bool Port::Send() {
  std::array<std::uint8_t, kChunk> bytes;
  std::size_t n = 0;
  std::uint64_t generation = 0;
  {
    std::lock_guard l(mu_);
    n = tx_.Peek(bytes.data(), bytes.size());
    generation = txGeneration_;
  }
  if (n == 0) return true;
  const ssize_t written = write(fd_, bytes.data(), n);
  if (written < 0) return errno == EAGAIN || errno == EINTR;

  control_abi::UInt16 flags = 0;
  {
    std::lock_guard l(mu_);
    if (generation == txGeneration_) tx_.Drop(static_cast<std::size_t>(written));
    if (written > 0) sent_ = true;
    if (window_ && transmitTrigger_.OnCount(tx_.size())) flags = control_abi::kCommNotifyTransmit;
  }
  Notify(flags);
  return true;
}

// The device vanished (hang-up, adapter pulled, other side of a pty closed):
// said once, then the thread ends, so nothing spins on a dead descriptor.
// `cause` is the failed call's errno, 0 where the line just ended.
void Port::MarkGone(int cause) {
  bool notify = false;
  {
    std::lock_guard l(mu_);
    if (gone_) return;
    gone_ = true;
    goneCause_ = cause;
    errors_ |= kCommErrDeviceGone;
    events_ |= eventMask_ & kCommEventError;
    notify = window_ != nullptr;
  }
  if (notify) Notify(control_abi::kCommNotifyEvent);
}

int Port::GoneCause() {
  std::lock_guard l(mu_);
  return goneCause_;
}

// A held received-character event rides on the next notice, and goes out
// alone once no receive notice is due.
control_abi::UInt16 Port::WithHeldEvent(control_abi::UInt16 flags) {
  const bool due = (flags & control_abi::kCommNotifyReceive) != 0 || !quiet_.Due();
  if (!rxCharHeld_ || !due) return flags;
  rxCharHeld_ = false;
  return window_ ? static_cast<control_abi::UInt16>(flags | control_abi::kCommNotifyEvent) : flags;
}

control_abi::UInt16 Port::NoteEvents(control_abi::UInt16 occurred) {
  const control_abi::UInt16 masked = occurred & eventMask_;
  const control_abi::UInt16 fresh = masked & static_cast<control_abi::UInt16>(~events_);
  events_ |= masked;
  return fresh != 0 && window_ ? control_abi::kCommNotifyEvent : 0;
}

void Port::Notify(control_abi::UInt16 flags) {
  if (flags == 0) return;
  std::lock_guard n(notifyMu_);
  PostHeld(flags);
}

void Port::PostHeld(control_abi::UInt16 flags) {
  if (flags != 0 && window_ && window_->post)
    window_->post(window_, control_abi::kMsgCommNotify, static_cast<control_abi::WParam>(id_),
                  static_cast<control_abi::LParam>(flags));
}

void Port::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(wake_, &one, sizeof one);
}

control_abi::Int16 Port::GetState(CommDeviceControl& dcb) {
  {
    std::lock_guard l(mu_);
    if (gone_) return kCommRefused;
  }
  if (gpsd_) {
    std::lock_guard l(mu_);
    dcb = dcb_;
    return 0;
  }
  termios t{};
  if (tcgetattr(fd_, &t) != 0) return kCommRefused;
  std::lock_guard l(mu_);
  dcb = DcbFromTermios(t, dcb_);
  dcb.Id = id_;
  return 0;
}

control_abi::Int16 Port::SetState(const CommDeviceControl& dcb) {
  {
    std::lock_guard l(mu_);
    if (gone_) return kCommStateNotOpen;
  }
  if (gpsd_) {
    // The server has the line: what the block asks is checked and kept.
    termios scratch{};
    if (const control_abi::Int16 error = DcbToTermios(dcb, scratch); error != 0) return error;
    std::lock_guard l(mu_);
    dcb_ = dcb;
    dcb_.Id = id_;
    throttle_.SetLimits(rx_.Capacity(), dcb.XonLim, dcb.XoffLim);
    return 0;
  }
  std::unique_lock lineLock(termiosMu_);  // the thread switches between raw and lines after this
  termios before{};
  if (tcgetattr(fd_, &before) != 0) return kCommStateRefused;
  termios asked = before;
  if (const control_abi::Int16 error = DcbToTermios(dcb, asked); error != 0) return error;
  SetReadUntil(asked, readUntil_);  // read on as the thread reads
  // tcsetattr succeeds when any part was taken: read back what the device kept.
  termios got{};
  if (tcsetattr(fd_, TCSANOW, &asked) != 0 || tcgetattr(fd_, &got) != 0 ||
      !LineKeptButHandshake(asked, got, pseudoTerminal_)) {
    tcsetattr(fd_, TCSANOW, &before);
    return kCommStateRefused;
  }
  lineLock.unlock();
  // Some adapters drop a handshake silently: the line works without it, so
  // it is kept with what the device took, and told once as a line error.
  const bool handshakeLost = !LineKept(asked, got, pseudoTerminal_);
  // Modem lines as the block asks; a device without them is no refusal.
  SetModemLine(fd_, TIOCM_DTR, !(dcb.Flags & kDcbDtrDisable));
  if (!(got.c_cflag & CRTSCTS)) SetModemLine(fd_, TIOCM_RTS, !(dcb.Flags & kDcbRtsDisable));

  std::lock_guard l(mu_);
  dcb_ = dcb;
  dcb_.Id = id_;
  parityOn_ = got.c_cflag & PARENB;
  bitsPerSecond_ = BitsPerSecond(cfgetospeed(&got));
  if (handshakeLost) errors_ |= kCommErrHandshakeLost;
  inputFlow_ = (got.c_cflag & CRTSCTS) || (got.c_iflag & IXOFF);
  outputFlow_ = got.c_cflag & CRTSCTS;
  stall_.SetTimeout(outputFlow_ ? std::chrono::milliseconds(dcb.CtsTimeout) : std::chrono::milliseconds(0));
  throttle_.SetLimits(rx_.Capacity(), dcb.XonLim, dcb.XoffLim);
  quiet_.SetInterval(QuietInterval(BitsPerSecond(cfgetospeed(&got))));
  return 0;
}

control_abi::UInt16* Port::SetEventMask(control_abi::UInt16 mask) {
  std::lock_guard l(mu_);
  eventMask_ = mask;
  events_ &= mask;
  return &events_;
}

control_abi::UInt16 Port::TakeEvents(control_abi::UInt16 mask) {
  std::lock_guard l(mu_);
  const control_abi::UInt16 taken = events_ & mask;
  events_ &= static_cast<control_abi::UInt16>(~mask);
  return taken;
}

void Port::EnableNotification(control_abi::WindowHandle window, int receiveThreshold, int transmitThreshold) {
  std::lock_guard n(notifyMu_);
  control_abi::UInt16 flags = 0;
  {
    std::lock_guard l(mu_);
    window_ = window;
    if (window) {
      receiveTrigger_.Reset(receiveThreshold, rx_.Capacity());
      transmitTrigger_.Reset(transmitThreshold);
      transmitTrigger_.OnCount(tx_.size());
      // Bytes already waiting would otherwise go unannounced.
      if (receiveTrigger_.OnCount(rx_.size()))
        flags = control_abi::kCommNotifyReceive;
      else if (receiveTrigger_.HoldsBack(rx_.size()))
        quiet_.Rearm();
    } else {
      receiveTrigger_.Disable();
      transmitTrigger_.Disable();
    }
  }
  PostHeld(flags);
  Wake();  // the thread judges the quiet time afresh
}

void Port::EnableQuietReceive(bool on) {
  {
    std::lock_guard l(mu_);
    quietOn_ = on;
    if (on && receiveTrigger_.HoldsBack(rx_.size())) quiet_.Rearm();
  }
  Wake();
}

control_abi::Int32 Port::Escape(control_abi::Int16 function) {
  {
    std::lock_guard l(mu_);
    if (gone_) return kCommRefused;
  }
  bool done = false;
  switch (function) {
    case kCommSetRts: done = SetModemLine(fd_, TIOCM_RTS, true); break;
    case kCommClearRts: done = SetModemLine(fd_, TIOCM_RTS, false); break;
    case kCommSetDtr: done = SetModemLine(fd_, TIOCM_DTR, true); break;
    case kCommClearDtr: done = SetModemLine(fd_, TIOCM_DTR, false); break;
    default: break;
  }
  return done ? 0 : kCommRefused;
}

control_abi::Int16 Port::SetBreak(bool on) {
  {
    std::lock_guard l(mu_);
    if (gone_) return kCommRefused;
  }
  if (ioctl(fd_, on ? TIOCSBRK : TIOCCBRK) != 0 && !NotOffered(errno)) return kCommRefused;
  {
    std::lock_guard l(mu_);
    breakOn_ = on;
  }
  if (!on) Wake();  // transmission goes on
  return 0;
}

control_abi::Int16 Port::Flush(control_abi::Int16 queue) {
  if (queue == kCommTransmitQueue) {
    {
      std::lock_guard l(mu_);
      tx_.Clear();
      ++txGeneration_;
    }
    tcflush(fd_, TCOFLUSH);
    return 0;
  }
  if (queue == kCommReceiveQueue) {
    tcflush(fd_, TCIFLUSH);
    std::lock_guard l(mu_);
    ++rxGeneration_;
    rx_.Clear();
    resetDecoder_ = true;
    receiveTrigger_.OnCount(0);
    quiet_.Delivered();
    return 0;
  }
  return kCommRefused;
}

control_abi::UInt16 Port::TakeErrors(CommQueueStatus* status) {
  std::lock_guard l(mu_);
  const control_abi::UInt16 errors = errors_;
  errors_ = 0;
  if (status) {
    status->ReceiveCount = static_cast<control_abi::UInt16>(rx_.size());
    status->TransmitCount = static_cast<control_abi::UInt16>(tx_.size());
  }
  return errors;
}

control_abi::Int16 Port::Read(void* buffer, std::size_t size) {
  control_abi::UInt16 flags = 0;
  bool rearm = false;
  std::size_t taken = 0;
  {
    std::lock_guard l(mu_);
    const ReceiveQueue::Taken read = rx_.Pop(static_cast<std::uint8_t*>(buffer), size);
    taken = read.count;
    if (read.reachedLoss) {
      errors_ |= kCommErrRxOverflow;
      flags |= NoteEvents(kCommEventError);
    }
    if (taken > 0 && window_) {
      receiveTrigger_.OnRead();
      if (receiveTrigger_.OnCount(rx_.size()))
        flags |= control_abi::kCommNotifyReceive;
      else if (receiveTrigger_.HoldsBack(rx_.size()))
        rearm = true;
    }
    if (rearm) quiet_.Rearm();
    // A held-back line may be read again: the thread judges it.
    if (taken > 0 && throttle_.Held()) rearm = true;
  }
  Notify(flags);
  if (rearm) Wake();
  return static_cast<control_abi::Int16>(taken);
}

control_abi::Int16 Port::Write(const void* data, std::size_t size) {
  {
    std::lock_guard l(mu_);
    if (gone_ || closing_) return kCommRefused;
    if (gpsd_) {
      errors_ |= kCommErrNoTransmit;  // the server passes nothing on to the receiver
      return kCommRefused;
    }
    if (size > tx_.Room()) {
      errors_ |= kCommErrTxFull;
      return kCommRefused;
    }
    tx_.Push(static_cast<const std::uint8_t*>(data), size);
    if (window_) transmitTrigger_.OnCount(tx_.size());
  }
  Wake();
  return static_cast<control_abi::Int16>(size);
}

}  // namespace comm
