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
      : file_(file), buffer_(buffer_bytes) {}

  void write(std::string_view bytes) {
    // Most writes are a few bytes that fit: copied where they go at once.
    const std::size_t n = bytes.size();
    if (n <= buffer_.size() - used_) {
      char* to = buffer_.data() + used_;
      const char* from = bytes.data();
      // Up to 16 bytes as two copies of a fixed size, which overlap.
      if (n >= 8 && n <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
      } else if (n >= 4 && n < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
      } else {
        std::memcpy(to, from, n);
      }
      used_ += n;
      return;
    }
    write_through(bytes);
  }
  void put(char c) { write(std::string_view(&c, 1)); }
  // Writes out what the buffer holds; false if this or any earlier write failed.
  bool flush();
  bool failed() const { return failed_; }

 private:
  // Writes what does not fit in the buffer's room, flushing it as it fills.
  void write_through(std::string_view bytes);

  File& file_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace mivo
