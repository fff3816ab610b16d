// The 8192-byte pool that holds every field and literal text of the current sheet.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "sheet/field.h"

namespace mivo {

// Space is accounted as in a pool of 8192 bytes with a one-word end marker:
// a request of n bytes costs n rounded up to whole 16-bit words plus one word
// of bookkeeping, so a field costs 16 bytes and a text of k characters
// k + 1 rounded up to even, plus 2. Freed space is available again at once.
// Records and texts are made as they are asked for, so a pool costs memory
// by what it holds (a sheet's history keeps many).
class FieldPool {
 public:
  static constexpr std::size_t POOL_BYTES = 8192;
  static constexpr std::size_t CAPACITY = POOL_BYTES - 2;
  static constexpr std::size_t FIELD_COST = 16;
  static constexpr std::size_t FIELDS_MAX = CAPACITY / FIELD_COST;

  static constexpr std::size_t text_cost(std::size_t length) { return ((length + 2) & ~std::size_t{1}) + 2; }

  // A fresh field record, or nullptr when the pool is full.
  SheetField* new_field();
  void free_field(SheetField* field);
  // A copy of the text with its terminator, or nullptr when the pool is full.
  const char* keep_text(std::string_view text);
  void free_text(const char* text);
  // Empties the whole pool: every field and text it gave out is gone.
  void clear();
  std::size_t used() const { return used_; }

 private:
  std::vector<std::unique_ptr<SheetField>> fields_;
  std::vector<std::unique_ptr<char[]>> texts_;
  std::size_t used_ = 0;
};

}  // namespace mivo
