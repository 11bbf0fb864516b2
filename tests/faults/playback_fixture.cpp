/*
 * Builds pseudo-random test input from one seeded generator, so the same size and seed give the
 * same bytes in each run and a failing seed can be replayed.
 */
#include "playback_fixture.h"

namespace faults {

std::string BinaryLines(std::size_t bytes, unsigned seed) {
  std::mt19937 rng(seed);  // 32-bit values
  auto byte = [&] { return static_cast<char>(rng() & 0xFF); };
  std::string text;
  // The size is checked between lines only, so the text can overshoot `bytes` by part of a line.
  while (text.size() < bytes) {
    switch (rng() % 4) {
      case 0:  // a record's start and length, anything inside
        text += "SONY";
        for (int i = 0; i < 104; ++i) text += byte();
        break;
      case 1:
        text += "$GPRMC";
        for (auto i = rng() % 120; i > 0; --i) text += byte();
        break;
      case 2:
        for (auto i = rng() % 300; i > 0; --i) text += byte();
        break;
      default: break;  // an empty line
    }
    text += (rng() % 3 == 0) ? "\n" : "\r\n";
  }
  return text;
}

}  // namespace faults
