#pragma once
// A fixed-size byte queue: the driver's receive and transmit queues.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace comm {

class ByteRing {
 public:
  explicit ByteRing(std::size_t capacity) : bytes_(capacity) {}

  std::size_t size() const { return count_; }
  std::size_t Capacity() const { return bytes_.size(); }
  std::size_t Room() const { return bytes_.size() - count_; }
  bool empty() const { return count_ == 0; }

  // Appends as many of the n bytes as fit; returns how many.
  std::size_t Push(const std::uint8_t* data, std::size_t n);
  // Copies up to n bytes from the front without taking them.
  std::size_t Peek(std::uint8_t* out, std::size_t n) const;
  // Takes up to n bytes from the front.
  void Drop(std::size_t n);
  std::size_t Pop(std::uint8_t* out, std::size_t n) {
    const std::size_t taken = Peek(out, n);
    Drop(taken);
    return taken;
  }
  void Clear() { head_ = count_ = 0; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace comm
