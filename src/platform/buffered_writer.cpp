// Buffered writing.
#include "platform/buffered_writer.h"

#include <algorithm>
#include <cstring>

namespace mivo {

void BufferedWriter::write_through(std::string_view bytes) {
  while (!bytes.empty()) {
    // A failed flush keeps going without keeping the data: the failure is remembered.
    if (next_ == end_) flush();
    // With 1024 bytes of room and 1000 held, 100 bytes go in as 24, a flush, then 76.
    std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(end_ - next_));
    std::memcpy(next_, bytes.data(), n);
    next_ += n;
    bytes.remove_prefix(n);
  }
}

void BufferedWriter::fill_through(char c, std::size_t n) {
  while (n > 0) {
    if (next_ == end_) flush();
    const std::size_t run = std::min(n, static_cast<std::size_t>(end_ - next_));
    std::memset(next_, c, run);
    next_ += run;
    n -= run;
  }
}

Outcome BufferedWriter::flush() {
  const std::size_t held = static_cast<std::size_t>(next_ - buffer_.data());
  if (held > 0) {
    // After a failure nothing more is written, so outcome_ keeps the first one.
    if (outcome_) outcome_ = file_.write(buffer_.data(), held);
    // Emptied even then: write_through and fill_through need room after a flush to come to an end.
    next_ = buffer_.data();
  }
  return outcome_;
}

}  // namespace mivo
