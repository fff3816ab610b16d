// Writes a file through a buffer of fixed size and remembers whether any write failed.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace mivo {

// The buffer of small files such as the sheets file.
constexpr std::size_t WRITE_BUFFER_BYTES = 1024;

class BufferedWriter {
 public:
  explicit BufferedWriter(File& file, std::size_t buffer_bytes = WRITE_BUFFER_BYTES)
      : file_(file), buffer_(buffer_bytes + SLACK), next_(buffer_.data()), end_(buffer_.data() + buffer_bytes) {}
  // The writer points into its own buffer.
  BufferedWriter(const BufferedWriter&) = delete;
  BufferedWriter& operator=(const BufferedWriter&) = delete;

  // Most writes are a few bytes that fit: copied where they go at once, as
  // copies of a fixed size.
  void write(std::string_view bytes) {
    const std::size_t n = bytes.size();
    if (n > static_cast<std::size_t>(end_ - next_)) return write_through(bytes);
    const char* from = bytes.data();
    if (n <= 16) {
      if (n >= 8) {
        std::memcpy(next_, from, 8);
        std::memcpy(next_ + n - 8, from + n - 8, 8);
      } else if (n >= 4) {
        std::memcpy(next_, from, 4);
        std::memcpy(next_ + n - 4, from + n - 4, 4);
      } else if (n > 0) {
        next_[0] = from[0];
        next_[n / 2] = from[n / 2];
        next_[n - 1] = from[n - 1];
      }
    } else if (n <= 32) {
      std::memcpy(next_, from, 16);
      std::memcpy(next_ + n - 16, from + n - 16, 16);
    } else {
      std::memcpy(next_, from, n);
    }
    next_ += n;
  }
  void put(char c) { write(std::string_view(&c, 1)); }
  // Writes the byte n times; a few of them as a fill of a fixed size, which
  // the room past the buffer's end takes.
  void fill(char c, std::size_t n) {
    if (n > static_cast<std::size_t>(end_ - next_)) return fill_through(c, n);
    if (n <= SLACK) {
      std::memset(next_, c, SLACK);
    } else {
      std::memset(next_, c, n);
    }
    next_ += n;
  }
  // Writes out what the buffer holds; the failure of this or the first
  // earlier write that failed.
  Outcome flush();
  // Done so far, or the first write's failure.
  const Outcome& outcome() const { return outcome_; }

 private:
  // Bytes after the buffer that a fixed-size fill may write over and no
  // flush writes out.
  static constexpr std::size_t SLACK = 32;

  // Writes what does not fit in the buffer's room, flushing it as it fills.
  void write_through(std::string_view bytes);
  void fill_through(char c, std::size_t n);

  File& file_;
  std::vector<char> buffer_;
  char* next_;       // where the next byte goes
  char* const end_;  // the end of the buffer's room
  Outcome outcome_;
};

}  // namespace mivo
