#pragma once
// Finding an NMEA receiver's speed: the hunt starts at the first speed and,
// while no sentence with a good checksum arrives for a while, moves to the
// next (after the last, the first again); the first speed that gives a good
// sentence is kept. Pure: the caller tells it the time and what arrived,
// and sets the speed it answers.

#include <cstddef>
#include <optional>
#include <span>

#include "monitor/state/receiver_kind.h"

namespace monitor {

class SpeedHunt {
 public:
  // Long enough for a receiver that sends one sentence a second to bring a
  // whole one after the line under way at the change is dropped; short
  // enough that the sixth speed is reached within 10 s.
  static constexpr double kPatienceSeconds = 1.5;

  // `speeds` outlives the hunt; at least one.
  explicit SpeedHunt(std::span<const LineSpeed> speeds) : speeds_(speeds) {}

  // Hunting again from the speed the port was just opened with at `now`
  // (seconds since midnight), given as its BaudRate code; from the first
  // speed when the list does not hold it.
  void Restart(double now, int baudRateCode);

  // A good sentence arrived at the speed in use: it is kept from now on.
  void GoodSentence() { found_ = true; }

  // Anything else happened at `now` (a line, a line error, a timer): the
  // speed to change to when its time has come.
  std::optional<LineSpeed> Next(double now);

  LineSpeed Current() const { return speeds_[index_]; }
  bool Hunting() const { return !found_; }

 private:
  std::span<const LineSpeed> speeds_;
  std::size_t index_ = 0;
  double since_ = 0;
  bool found_ = false;
};

}  // namespace monitor
