// Writes a file through a 1024-byte buffer and remembers whether any write failed.
#pragma once

#include <array>
#include <string_view>

#include "platform/files.h"

namespace mivo {

class BufferedWriter {
 public:
  explicit BufferedWriter(File& file) : file_(file) {}

  void write(std::string_view bytes);
  void put(char c) { write(std::string_view(&c, 1)); }
  // Writes out what the buffer holds; false if this or any earlier write failed.
  bool flush();
  bool failed() const { return failed_; }

 private:
  File& file_;
  std::array<char, 1024> buffer_{};
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace mivo
