// Buffered writing.
#include "platform/buffered_writer.h"

#include <algorithm>
#include <cstring>

namespace mivo {

void BufferedWriter::write(std::string_view bytes) {
  while (!bytes.empty()) {
    if (used_ == buffer_.size() && !flush()) {
      // Keep going without keeping the data: the failure is remembered.
      used_ = 0;
    }
    std::size_t n = std::min(bytes.size(), buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, bytes.data(), n);
    used_ += n;
    bytes.remove_prefix(n);
  }
}

Outcome BufferedWriter::flush() {
  if (used_ > 0) {
    if (outcome_) outcome_ = file_.write(buffer_.data(), used_);
    used_ = 0;
  }
  return outcome_;
}

}  // namespace mivo
