// Reading the index whole and the records in large pieces.
#include "db/database_bytes.h"

#include <cstring>

namespace mivo {

RecordBlocks::RecordBlocks(File& database) : database_(database), buffer_(BLOCKS_PER_READ * RECORD_BYTES) {}

std::optional<std::string_view> RecordBlocks::block(std::uint16_t n) {
  if (n < first_ || n >= first_ + held_) {
    const std::uint32_t at = static_cast<std::uint32_t>(n) * RECORD_BYTES;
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

void split_record(std::string_view block, std::span<std::string_view> values) {
  std::size_t start = 0;
  for (std::string_view& value : values) {
    const void* lf = start < block.size() ? std::memchr(block.data() + start, '\n', block.size() - start) : nullptr;
    if (lf == nullptr) {
      value = {};
      start = block.size();
      continue;
    }
    std::size_t end = static_cast<std::size_t>(static_cast<const char*>(lf) - block.data());
    value = block.substr(start, end - start);
    if (const void* nul = std::memchr(value.data(), '\0', value.size())) {
      value = value.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - value.data()));
    }
    start = end + 1;
  }
}

}  // namespace mivo
