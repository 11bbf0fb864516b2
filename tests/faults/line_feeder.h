#pragma once
// A receiver that sends as fast as the pseudo-terminal takes it, from a
// thread of its own, at a line's pace or as fast as the terminal takes it,
// until told to stop or to vanish.

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

#include "tests/support/test_line.h"

namespace faults {

class LineFeeder {
 public:
  // Sends `pattern` over and over, at `bytesPerSecond` (0: as fast as the
  // terminal takes it), `limit` bytes at most (0: no limit).
  LineFeeder(comm::test::PtyLine& line, std::string pattern, double bytesPerSecond = 0, std::size_t limit = 0);
  ~LineFeeder();  // stops and joins
  LineFeeder(const LineFeeder&) = delete;
  LineFeeder& operator=(const LineFeeder&) = delete;

  // The device goes: the master side is closed wherever the stream is.
  void Vanish();
  void Stop();
  bool Done() const { return done_; }
  std::size_t Written() const { return written_; }

 private:
  void Run(double bytesPerSecond, std::size_t limit);
  comm::test::PtyLine& line_;
  std::string pattern_;
  std::atomic<bool> stop_{false}, vanish_{false}, done_{false};
  std::atomic<std::size_t> written_{0};
  std::thread thread_;
};

}  // namespace faults
