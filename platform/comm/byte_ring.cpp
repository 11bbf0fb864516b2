/*
 * Queues bytes in a fixed buffer through a head index and a count: Push writes behind the queued
 * bytes, Peek copies from the head and Drop moves it on.
 */
#include "platform/comm/byte_ring.h"

#include <algorithm>
#include <cstring>

namespace comm {

std::size_t ByteRing::Push(const std::uint8_t* data, std::size_t n) {
  const std::size_t cap = bytes_.size();
  n = std::min(n, Room());
  // With 8 bytes, head_ 6 and count_ 1, tail is 7: a push of 3 copies 1 byte there, then 2 from
  // index 0. With no buffer the modulo is 1, and n is 0.
  std::size_t tail = (head_ + count_) % (cap == 0 ? 1 : cap);
  std::size_t done = 0;
  while (done < n) {
    const std::size_t chunk = std::min(n - done, cap - tail);
    std::memcpy(bytes_.data() + tail, data + done, chunk);
    done += chunk;
    tail = 0;
  }
  count_ += n;
  return n;
}

std::size_t ByteRing::Peek(std::uint8_t* out, std::size_t n) const {
  const std::size_t cap = bytes_.size();
  n = std::min(n, count_);
  std::size_t from = head_;
  std::size_t done = 0;
  while (done < n) {
    const std::size_t chunk = std::min(n - done, cap - from);
    std::memcpy(out + done, bytes_.data() + from, chunk);
    done += chunk;
    from = 0;
  }
  return n;
}

void ByteRing::Drop(std::size_t n) {
  n = std::min(n, count_);
  if (n == 0) return;
  head_ = (head_ + n) % bytes_.size();
  count_ -= n;
}

}  // namespace comm
