#pragma once
// The driver's receive queue: a byte ring that remembers where bytes were
// lost to it being full. A read stops at such a place and reports reaching
// it, so no block a program reads joins bytes from before a loss to bytes
// from after it, and the loss is told where it happened.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/comm/byte_ring.h"

namespace comm {

class ReceiveQueue {
 public:
  explicit ReceiveQueue(std::size_t capacity) : ring_(capacity) {}

  std::size_t size() const { return ring_.size(); }
  std::size_t Capacity() const { return ring_.Capacity(); }
  std::size_t Room() const { return ring_.Room(); }
  bool empty() const { return ring_.empty(); }

  // Appends as many of the n bytes as fit; the rest are lost there, after
  // the ones taken. Returns how many were taken.
  std::size_t Push(const std::uint8_t* data, std::size_t n);

  struct Taken {
    std::size_t count = 0;
    bool reachedLoss = false;  // the bytes after these are not the next ones received
  };
  // Takes up to n bytes from the front, never beyond the next loss.
  Taken Pop(std::uint8_t* out, std::size_t n);

  // Drops the bytes and the places of losses among them.
  void Clear();

 private:
  ByteRing ring_;
  std::uint64_t pushed_ = 0;          // bytes ever taken in
  std::uint64_t popped_ = 0;          // bytes ever taken out or dropped
  std::deque<std::uint64_t> losses_;  // as counts of bytes taken in before each loss
};

}  // namespace comm
