// Reads a file line by line through a 1024-byte buffer.
#pragma once

#include <array>
#include <string>

#include "platform/files.h"

namespace mivo {

class LineReader {
 public:
  explicit LineReader(File& file) : file_(file) {}

  // The next line ended by LF, without the LF (a CR before it is kept).
  // Lines are read whole, however long. A last line without a line end is
  // not returned. False at the end of the file or on a read error.
  bool next(std::string& line);
  bool failed() const { return failed_; }

 private:
  File& file_;
  std::array<char, 1024> buffer_{};
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  bool failed_ = false;
};

}  // namespace mivo
