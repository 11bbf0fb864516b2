// Time from the last byte of a line written to the monitor's serial port until
// the clipboard holds the line's command.
//
//   bench-clipboard-latency --master FD --device PATH --pid PID
//                           [--expect FILE] [--timeout-ms N] < BLOCKS
//
// BLOCKS are the bytes to send, one block per line of the monitor, separated
// by NUL bytes. For each block the tool waits until process PID has DEVICE
// open again (the monitor closes its port while it handles a line), writes
// the block to the pseudo-terminal master FD, and waits for the X server to
// report a new owner of CLIPBOARD (XFixes). It then reads the clipboard's
// text and compares it with the same-numbered block of FILE (NUL-separated).
// One line per block on stdout:  <sent|lost> NOTIFY_US READ_US <ok|differs|->
// where NOTIFY_US is write-to-owner-change and READ_US write-to-text-read.
// A block that brings no change within the timeout is "lost" (the port
// flushes what arrives while it opens) and sent again, up to three times.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <dirent.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int master = -1;
  std::string device;
  long pid = 0;
  std::string expectFile;
  int timeoutMs = 2000;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const char* value = argv[i + 1];
    if (key == "--master") {
      o.master = std::atoi(value);
    } else if (key == "--device") {
      o.device = value;
    } else if (key == "--pid") {
      o.pid = std::atol(value);
    } else if (key == "--expect") {
      o.expectFile = value;
    } else if (key == "--timeout-ms") {
      o.timeoutMs = std::atoi(value);
    } else {
      return std::nullopt;
    }
  }
  if (argc % 2 == 0 || o.master < 0 || o.device.empty() || o.pid <= 0) return std::nullopt;
  return o;
}

std::vector<std::string> SplitAtNul(const std::string& bytes) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (start < bytes.size()) {
    std::string::size_type end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    parts.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string ReadAll(std::istream& in) { return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}; }

// Whether process pid holds device open, from its descriptor links.
bool HasOpen(long pid, const std::string& device) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  bool found = false;
  char target[256];
  while (dirent* entry = readdir(d)) {
    if (entry->d_name[0] == '.') continue;
    const std::string link = dir + "/" + entry->d_name;
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n > 0 && device.compare(0, std::string::npos, target, static_cast<std::size_t>(n)) == 0) {
      found = true;
      break;
    }
  }
  closedir(d);
  return found;
}

bool WaitOpen(long pid, const std::string& device, Clock::time_point deadline) {
  while (!HasOpen(pid, device)) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

class ClipboardWatch {
 public:
  bool Open() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return false;
    int error = 0;
    if (!XFixesQueryExtension(display_, &fixesEvent_, &error)) return false;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
    utf8_ = XInternAtom(display_, "UTF8_STRING", False);
    property_ = XInternAtom(display_, "BENCH_CLIPBOARD", False);
    XFixesSelectSelectionInput(display_, window_, clipboard_, XFixesSetSelectionOwnerNotifyMask);
    XSync(display_, False);
    return true;
  }

  ~ClipboardWatch() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  // Waits for the next change of owner; its server time, or none by the deadline.
  std::optional<Time> WaitOwnerChange(Clock::time_point deadline) {
    XEvent event;
    while (NextEvent(event, deadline)) {
      if (event.type == fixesEvent_ + XFixesSelectionNotify) {
        return reinterpret_cast<XFixesSelectionNotifyEvent&>(event).selection_timestamp;
      }
    }
    return std::nullopt;
  }

  std::optional<std::string> ReadText(Time when, Clock::time_point deadline) {
    XConvertSelection(display_, clipboard_, utf8_, property_, window_, when);
    XFlush(display_);
    XEvent event;
    while (NextEvent(event, deadline)) {
      if (event.type != SelectionNotify) continue;
      if (event.xselection.property == None) return std::nullopt;
      Atom type = None;
      int format = 0;
      unsigned long count = 0;
      unsigned long after = 0;
      unsigned char* data = nullptr;
      XGetWindowProperty(display_, window_, property_, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                         &after, &data);
      std::string text(reinterpret_cast<char*>(data), count);
      XFree(data);
      return text;
    }
    return std::nullopt;
  }

  // Drops what arrived before a send, so that a late event is not taken for
  // the next block's.
  void Discard() {
    XSync(display_, False);
    XEvent event;
    while (XPending(display_) > 0) XNextEvent(display_, &event);
  }

 private:
  bool NextEvent(XEvent& event, Clock::time_point deadline) {
    for (;;) {
      if (XPending(display_) > 0) {
        XNextEvent(display_, &event);
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{ConnectionNumber(display_), POLLIN, 0};
      poll(&p, 1, static_cast<int>(left));
    }
  }

  Display* display_ = nullptr;
  Window window_ = 0;
  Atom clipboard_ = None;
  Atom utf8_ = None;
  Atom property_ = None;
  int fixesEvent_ = 0;
};

long Micros(Clock::duration d) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: bench-clipboard-latency --master FD --device PATH --pid PID [--expect FILE] "
                 "[--timeout-ms N] < BLOCKS\n");
    return 2;
  }
  const std::vector<std::string> blocks = SplitAtNul(ReadAll(std::cin));
  std::vector<std::string> expected;
  if (!options->expectFile.empty()) {
    std::ifstream in(options->expectFile, std::ios::binary);
    expected = SplitAtNul(ReadAll(in));
  }
  ClipboardWatch watch;
  if (!watch.Open()) {
    std::fprintf(stderr, "bench-clipboard-latency: no X display with XFixes\n");
    return 1;
  }
  const auto timeout = std::chrono::milliseconds(options->timeoutMs);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    bool delivered = false;
    for (int attempt = 0; attempt < 3 && !delivered; ++attempt) {
      if (!WaitOpen(options->pid, options->device, Clock::now() + std::chrono::seconds(10))) {
        std::fprintf(stderr, "bench-clipboard-latency: the port stays closed\n");
        return 1;
      }
      watch.Discard();
      if (!WriteAll(options->master, blocks[i])) {
        std::fprintf(stderr, "bench-clipboard-latency: write: %s\n", std::strerror(errno));
        return 1;
      }
      const Clock::time_point sent = Clock::now();
      const std::optional<Time> owned = watch.WaitOwnerChange(sent + timeout);
      if (!owned) {
        std::printf("lost - - -\n");
        continue;
      }
      const Clock::time_point notified = Clock::now();
      const std::optional<std::string> text = watch.ReadText(*owned, notified + timeout);
      const Clock::time_point read = Clock::now();
      const char* verdict = "-";
      if (i < expected.size()) verdict = text && *text == expected[i] ? "ok" : "differs";
      std::printf("sent %ld %ld %s\n", Micros(notified - sent), Micros(read - sent), verdict);
      delivered = true;
    }
    std::fflush(stdout);
  }
  return 0;
}
