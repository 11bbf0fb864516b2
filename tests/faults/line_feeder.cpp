#include "line_feeder.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace faults {

LineFeeder::LineFeeder(comm::test::PtyLine& line, std::string pattern, double bytesPerSecond, std::size_t limit)
    : line_(line),
      pattern_(std::move(pattern)),
      thread_([this, bytesPerSecond, limit] { Run(bytesPerSecond, limit); }) {}

LineFeeder::~LineFeeder() { Stop(); }

void LineFeeder::Vanish() {
  vanish_ = true;
  Stop();
}

void LineFeeder::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void LineFeeder::Run(double bytesPerSecond, std::size_t limit) {
  const int fd = line_.Master();
  const auto start = std::chrono::steady_clock::now();
  std::size_t sent = 0;
  while (!stop_ && (limit == 0 || sent < limit)) {
    if (bytesPerSecond > 0) {
      // The line's pace: a byte goes out no sooner than its time on the wire.
      std::this_thread::sleep_until(start + std::chrono::duration<double>(static_cast<double>(sent) / bytesPerSecond));
    }
    const std::size_t at = sent % pattern_.size();
    std::size_t n = pattern_.size() - at;
    if (limit != 0) n = std::min(n, limit - sent);
    const ssize_t w = write(fd, pattern_.data() + at, n);
    if (w > 0) {
      sent += static_cast<std::size_t>(w);
      written_ = sent;
    } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
      break;
    } else {
      // The monitor has the line closed and the terminal's buffer is full;
      // a master without an open slave polls as hung up at once.
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, 10) > 0 && (p.revents & POLLHUP)) usleep(500);
    }
  }
  // Closed from this thread, between two writes, as a pulled cable would.
  if (vanish_) line_.CloseMaster();
  done_ = true;
}

}  // namespace faults
