// Field pool accounting.
#include "sheet/field_pool.h"

#include <cstring>

namespace mivo {

// Hands out field records and text copies and charges each against one shared budget, used_. Each
// object is its own heap allocation, so pointers given out stay valid while the vectors grow or
// are reordered. A request that would pass CAPACITY changes nothing and returns nullptr.
SheetField* FieldPool::new_field() {
  if (used_ + FIELD_COST > CAPACITY) return nullptr;
  fields_.push_back(std::make_unique<SheetField>());
  used_ += FIELD_COST;
  return fields_.back().get();
}

void FieldPool::free_field(SheetField* field) {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].get() != field) continue;
    used_ -= FIELD_COST;
    fields_[i] = std::move(fields_.back());
    fields_.pop_back();
    return;
  }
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
    // Must come before the text is destroyed. keep_text cut it at its first NUL, so strlen gives
    // the length that was charged.
    used_ -= text_cost(std::strlen(text));
    texts_[i] = std::move(texts_.back());
    texts_.pop_back();
    return;
  }
}

void FieldPool::clear() {
  fields_.clear();
  texts_.clear();
  used_ = 0;
}

}  // namespace mivo
