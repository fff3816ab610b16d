// Field pool accounting.
#include "sheet/field_pool.h"

#include <cstring>

namespace mivo {

// Hands out field records and text copies against one shared budget, used_, which is charged on
// allocation and refunded on release. Records are slots of fields_ tracked by a stack of free
// indexes, while each text is its own heap block. clear() frees the texts and makes every slot
// available again, so earlier pointers must be dropped first.
FieldPool::FieldPool() { clear(); }

SheetField* FieldPool::new_field() {
  if (used_ + FIELD_COST > CAPACITY || free_slots_.empty()) return nullptr;
  std::size_t slot = free_slots_.back();
  free_slots_.pop_back();
  used_ += FIELD_COST;
  fields_[slot] = SheetField{};
  return &fields_[slot];
}

void FieldPool::free_field(SheetField* field) {
  if (field < fields_.data() || field >= fields_.data() + fields_.size()) return;
  free_slots_.push_back(static_cast<std::size_t>(field - fields_.data()));
  used_ -= FIELD_COST;
}

const char* FieldPool::keep_text(std::string_view text) {
  text = text.substr(0, text.find('\0'));  // texts end at their first NUL
  std::size_t cost = text_cost(text.size());
  if (used_ + cost > CAPACITY) return nullptr;
  auto copy = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(copy.get(), text.data(), text.size());
  copy[text.size()] = '\0';
  used_ += cost;
  texts_.push_back(std::move(copy));
  return texts_.back().get();
}

void FieldPool::free_text(const char* text) {
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    if (texts_[i].get() != text) continue;
    // The refund equals the charge because keep_text cut the text at its first NUL.
    used_ -= text_cost(std::strlen(text));
    texts_[i] = std::move(texts_.back());
    texts_.pop_back();
    return;
  }
}

void FieldPool::clear() {
  texts_.clear();
  free_slots_.clear();
  // Pushed from the highest down so that new_field hands out slot 0 first.
  for (std::size_t i = fields_.size(); i > 0; --i) free_slots_.push_back(i - 1);
  used_ = 0;
}

}  // namespace mivo
