// Blocks of 64 KiB, and one of its own for a longer text.
#include "query/text_store.h"

#include <algorithm>
#include <cstring>

namespace mivo::query {

std::string_view TextStore::keep(std::string_view text) {
  if (text.empty()) return {};
  if (room_ - used_ < text.size()) {
    room_ = std::max(BLOCK_BYTES, text.size());
    blocks_.push_back(std::make_unique<char[]>(room_));
    used_ = 0;
  }
  char* copy = blocks_.back().get() + used_;
  std::memcpy(copy, text.data(), text.size());
  used_ += text.size();
  return {copy, text.size()};
}

void TextStore::absorb(TextStore&& other) {
  if (other.blocks_.empty()) return;
  // The other's last block, partly used, becomes the one that takes the next text.
  for (auto& block : other.blocks_) blocks_.push_back(std::move(block));
  used_ = other.used_;
  room_ = other.room_;
  other.blocks_.clear();
  other.used_ = 0;
  other.room_ = 0;
}

}  // namespace mivo::query
