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
  // Writes out what the buffer holds; the failure of this or the first
  // earlier write that failed.
  Outcome flush();
  // Done so far, or the first write's failure.
  const Outcome& outcome() const { return outcome_; }

 private:
  File& file_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  Outcome outcome_;
};

}  // namespace mivo
