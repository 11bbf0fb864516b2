#pragma once
// Finding an NMEA receiver's speed: the hunt starts at the first speed and,
// while no sentence with a good checksum arrives for a while, moves to the
// next (after the last, the first again); the first speed that gives a good
// sentence is kept while good sentences keep coming. A kept speed that
// brings none for longer (the receiver was set to another speed) starts a
// new hunt. Pure: the caller tells it the time and what arrived, and sets
// the speed it answers.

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
  // Without a good sentence this long at a kept speed, the hunt starts again:
  // several sentences' time of a receiver that sends one a second.
  static constexpr double kLostSeconds = 5;
  // How often the caller asks, whether or not anything arrives.
  static constexpr int kStepMilliseconds = 100;

  // `speeds` outlives the hunt; at least one.
  explicit SpeedHunt(std::span<const LineSpeed> speeds) : speeds_(speeds) {}

  // Hunting again from the speed the port was just opened with at `now`
  // (seconds since midnight), given as its BaudRate code; from the first
  // speed when the list does not hold it.
  void Restart(double now, int baudRateCode);

  // A good sentence arrived at `now` at the speed in use: it is kept.
  void GoodSentence(double now);

  // The time is `now` (a tick, a line, a line error): the speed to change to
  // when its time has come. A kept speed that lost its sentences is hunting
  // again from the next one.
  std::optional<LineSpeed> Next(double now);

  LineSpeed Current() const { return speeds_[index_]; }
  bool Hunting() const { return !found_; }

 private:
  std::optional<LineSpeed> Step(double now);

  std::span<const LineSpeed> speeds_;
  std::size_t index_ = 0;
  double since_ = 0;  // the speed's start while hunting; the last good sentence once kept
  bool found_ = false;
};

}  // namespace monitor
