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

}  // namespace mivo::query
