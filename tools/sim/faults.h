#pragma once
// What real lines bring besides clean output: line noise, lines cut short,
// a line that arrives in two parts with a pause between, and several lines
// held back and delivered at once. Deciding is pure; the line I/O only
// carries the pieces out.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim/rng.h"

namespace sim {

struct FaultOptions {
  int garbageEvery = 0;    // noise before every n-th output (0: never)
  int partialEvery = 0;    // every n-th output's first line cut short, without line end
  int splitEvery = 0;      // every n-th output's first line sent in two parts
  int splitPauseMs = 500;  // the pause between the two parts
  int burstEvery = 0;      // every n-th output carries the held-back ones before it
  int burstSize = 3;       // outputs in one burst (the n-th and the burstSize-1 before it)
};

struct Piece {
  std::string bytes;
  int pauseAfterMs = 0;  // line quiet for this long after the piece
  bool paced = true;     // false: written at once, however long
};

class FaultPlanner {
 public:
  FaultPlanner(const FaultOptions& options, std::uint64_t seed);

  // The pieces that carry output number `index` (0-based) onto the line;
  // empty while the output is held back for a burst.
  std::vector<Piece> Plan(std::int64_t index, std::string output);

 private:
  static bool Every(int n, std::int64_t index) { return n > 0 && (index + 1) % n == 0; }
  bool Held(std::int64_t index) const;

  FaultOptions options_;
  Rng rng_;
  std::string heldBack_;
};

}  // namespace sim
