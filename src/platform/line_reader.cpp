// Buffered line reading.
#include "platform/line_reader.h"

#include <cstring>

namespace mivo {

bool LineReader::next(std::string& line) {
  line.clear();
  for (;;) {
    if (start_ < end_) {
      const char* begin = buffer_.data() + start_;
      const void* lf = std::memchr(begin, '\n', end_ - start_);
      if (lf != nullptr) {
        std::size_t n = static_cast<std::size_t>(static_cast<const char*>(lf) - begin);
        line.append(begin, n);
        start_ += n + 1;
        return true;
      }
      line.append(begin, end_ - start_);
      start_ = end_;
    }
    if (at_end_) {
      line.clear();
      return false;
    }
    long n = file_.read(buffer_.data(), buffer_.size());
    if (n <= 0) {
      if (n < 0) failed_ = true;
      at_end_ = true;
      start_ = end_ = 0;
      continue;
    }
    start_ = 0;
    end_ = static_cast<std::size_t>(n);
  }
}

}  // namespace mivo
