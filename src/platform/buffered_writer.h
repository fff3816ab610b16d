// Writes a file through a buffer of fixed size and remembers whether any write failed.
#pragma once

#include <cstddef>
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

  void write(std::string_view bytes);
  void put(char c) { write(std::string_view(&c, 1)); }
  // Writes out what the buffer holds; false if this or any earlier write failed.
  bool flush();
  bool failed() const { return failed_; }

 private:
  File& file_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace mivo
