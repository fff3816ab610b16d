// Reads a file line by line through a 1024-byte buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace mivo {

// What a reader accepts as a line.
struct LineRules {
  // The longest line accepted, in bytes without its LF. A longer line is
  // the file's error: reading stops there, without the rest of the line
  // being read into memory.
  std::size_t max_length = SIZE_MAX;
  // Whether a last line without a line end is returned as a line; when not,
  // it is ignored.
  bool unended_last_line = false;
};

class LineReader {
 public:
  explicit LineReader(File& file, LineRules rules = {}) : file_(file), rules_(rules) {}

  // The next line ended by LF, without the LF (a CR before it is kept).
  // False at the end of the file, on a read error and at a line longer than
  // the rules allow; later calls return false too.
  bool next(std::string& line);
  // How the reading went so far: done, or the read's failure, or, after a
  // line that was too long, Failure::invalid.
  const Outcome& outcome() const { return outcome_; }

 private:
  File& file_;
  LineRules rules_;
  std::array<char, 1024> buffer_{};
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  Outcome outcome_;
};

}  // namespace mivo
