// Buffered writing.
#include "platform/buffered_writer.h"

#include <algorithm>
#include <cstring>

namespace mivo {

void BufferedWriter::write_through(std::string_view bytes) {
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

bool BufferedWriter::flush() {
  if (used_ > 0) {
    if (!failed_ && !file_.write(buffer_.data(), used_)) failed_ = true;
    used_ = 0;
  }
  return !failed_;
}

}  // namespace mivo
