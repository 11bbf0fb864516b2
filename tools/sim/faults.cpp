#include "tools/sim/faults.h"

namespace sim {

FaultPlanner::FaultPlanner(const FaultOptions& options, std::uint64_t seed) : options_(options), rng_(seed) {}

bool FaultPlanner::Held(std::int64_t index) const {
  if (options_.burstEvery <= 0 || options_.burstSize <= 1) return false;
  // The burstSize-1 outputs before each burst are held back.
  const std::int64_t pos = (index + 1) % options_.burstEvery;  // 0 at the burst itself
  return pos != 0 && pos > options_.burstEvery - options_.burstSize;
}

std::vector<Piece> FaultPlanner::Plan(std::int64_t index, std::string output) {
  if (!output.empty()) {
    if (Every(options_.garbageEvery, index)) {
      std::string noise(static_cast<std::size_t>(3 + rng_.Below(30)), '\0');
      for (auto& c : noise) c = static_cast<char>(rng_.Below(256));
      output.insert(0, noise);
    }
    const std::size_t lineEnd = output.find("\r\n");
    const std::size_t firstLine = lineEnd == std::string::npos ? output.size() : lineEnd;
    // Cut points lie inside the first line, never at either end of it.
    const std::size_t at =
        firstLine < 2 ? 0 : 1 + static_cast<std::size_t>(rng_.Below(static_cast<int>(firstLine - 1)));
    if (at > 0 && Every(options_.partialEvery, index)) {
      // The rest of the line and its line end never come; the next line follows.
      const std::size_t next = lineEnd == std::string::npos ? output.size() : lineEnd + 2;
      output = output.substr(0, at) + output.substr(next);
    } else if (at > 0 && Every(options_.splitEvery, index) && !Held(index) && !Every(options_.burstEvery, index)) {
      return {Piece{output.substr(0, at), options_.splitPauseMs, true}, Piece{output.substr(at), 0, true}};
    }
  }

  if (Held(index)) {
    heldBack_ += output;
    return {};
  }
  if (options_.burstSize > 1 && Every(options_.burstEvery, index)) {
    std::string burst = std::move(heldBack_) + output;
    heldBack_.clear();
    if (burst.empty()) return {};
    return {Piece{std::move(burst), 0, false}};
  }
  if (output.empty()) return {};
  return {Piece{std::move(output), 0, true}};
}

}  // namespace sim
