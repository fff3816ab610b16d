// Buffered line reading.
#include "platform/line_reader.h"

#include <cstring>

namespace mivo {

// Builds a line from as many buffer fills as it spans, taking the bytes from start_ up to the next
// LF or end_, and reads from the file again only when none are left.
bool LineReader::next(std::string& line) {
  line.clear();
  if (outcome_.failure() == Failure::invalid) return false;
  for (;;) {
    if (start_ < end_) {
      const char* begin = buffer_.data() + start_;
      const void* lf = std::memchr(begin, '\n', end_ - start_);
      std::size_t n = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : end_ - start_;
      // Written as a subtraction because a sum could overflow; line never grows past max_length,
      // so the difference cannot wrap.
      if (n > rules_.max_length - line.size()) {
        outcome_ = Outcome::failed({}, Failure::invalid);
        line.clear();
        return false;
      }
      line.append(begin, n);
      if (lf != nullptr) {
        // Steps over the LF too; the bytes after it wait for the next call.
        start_ += n + 1;
        return true;
      }
      start_ = end_;
    }
    if (at_end_) {
      // Only a clean end of the file can end the last line.
      if (rules_.unended_last_line && outcome_ && !line.empty()) return true;
      line.clear();
      return false;
    }
    Result<std::size_t> n = file_.read(buffer_.data(), buffer_.size());
    if (!n || *n == 0) {
      if (!n) outcome_ = n.outcome();
      at_end_ = true;
      start_ = end_ = 0;
      continue;
    }
    start_ = 0;
    end_ = *n;
  }
}

}  // namespace mivo
