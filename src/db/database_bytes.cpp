// Reading the records from the file viewed in memory, or in large pieces.
#include "db/database_bytes.h"

namespace mivo {

RecordBlocks::RecordBlocks(File& database) : database_(database), view_(database.view()) {
  if (!view_) buffer_.resize(BLOCKS_PER_READ * RECORD_BYTES);
}

std::optional<std::string_view> RecordBlocks::block(std::uint16_t n) {
  if (view_) {
    const std::string_view bytes = view_->bytes();
    const std::size_t at = static_cast<std::size_t>(n) * RECORD_BYTES;
    if (bytes.size() < at + RECORD_BYTES) return std::nullopt;
    return bytes.substr(at, RECORD_BYTES);
  }
  // A miss refills the buffer from block n on: with enough records in the file, a miss at 300 lets
  // 300 to 555 come from the buffer, and 556 misses again. The refill overwrites the bytes that
  // earlier returned views point at.
  if (n < first_ || n >= first_ + held_) {
    const std::uint32_t at = static_cast<std::uint32_t>(n) * RECORD_BYTES;
    // Emptied before the seek, so that a failed seek cannot leave the old bytes answering under
    // the new first_.
    held_ = 0;
    first_ = n;
    if (at != position_ && !database_.seek(at)) return std::nullopt;
    std::size_t got = read_fully(database_, buffer_.data(), buffer_.size());
    position_ = at + static_cast<std::uint32_t>(got);
    held_ = got / RECORD_BYTES;
    if (held_ == 0) return std::nullopt;
  }
  return std::string_view(buffer_.data() + (n - first_) * RECORD_BYTES, RECORD_BYTES);
}

}  // namespace mivo
