// Copies of texts kept at addresses that never move, so that views of them stay valid as more are kept.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace mivo::query {

class TextStore {
 public:
  // A view of a copy of the text, valid for the life of the store.
  std::string_view keep(std::string_view text);
  // Takes over the texts another store kept, which stay where they are;
  // `other` is left empty.
  void absorb(TextStore&& other);

 private:
  static constexpr std::size_t BLOCK_BYTES = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = 0;  // bytes used of the last block
  std::size_t room_ = 0;  // bytes the last block holds
};

}  // namespace mivo::query
