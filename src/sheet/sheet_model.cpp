// Copying and comparing a sheet's fields.
#include "sheet/sheet_model.h"

#include <cstring>
#include <utility>

namespace mivo {
namespace {

// Copies and compares the fields of a sheet so that they behave as a plain value. A copy rebuilds
// each list in its own pool and duplicates the literal texts there; a comparison walks two lists
// in step and ignores where records and literal texts lie, so a copy equals its source. A move
// hands over the pool together with the lists that point into it.
bool same_text(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return std::strcmp(a, b) == 0;
}

// Equal member by member, the list left out and a literal's text by its characters.
bool same_field(const SheetField& a, const SheetField& b) {
  // Working copies, because the pointers that may differ are cleared before the comparison of all
  // members.
  SheetField x = a;
  SheetField y = b;
  x.next = y.next = nullptr;
  if (a.kind == FIELD_LITERAL && b.kind == FIELD_LITERAL) {
    if (!same_text(a.text, b.text)) return false;
    x.text = y.text = nullptr;
  }
  return x == y;
}

}  // namespace

FieldLines::FieldLines(const FieldLines& other) {
  // The copies fit: the other pool held these and more.
  for (std::size_t line = 0; line < lists_.size(); ++line) {
    // tail is the link to fill next, which keeps the order without treating the first field apart.
    SheetField** tail = &lists_[line];
    for (const SheetField* p = other.lists_[line]; p != nullptr; p = p->next) {
      SheetField* copy = pool_.new_field();
      if (copy == nullptr) return;
      *copy = *p;
      copy->next = nullptr;
      if (p->kind == FIELD_LITERAL && p->text != nullptr) copy->text = pool_.keep_text(p->text);
      *tail = copy;
      tail = &copy->next;
    }
  }
}

FieldLines& FieldLines::operator=(const FieldLines& other) {
  // The copy is complete before the move replaces the old pool and lists.
  if (this != &other) *this = FieldLines(other);
  return *this;
}

FieldLines::FieldLines(FieldLines&& other) noexcept
    : pool_(std::move(other.pool_)), lists_(std::exchange(other.lists_, {})) {
  other.pool_.clear();
}

FieldLines& FieldLines::operator=(FieldLines&& other) noexcept {
  if (this == &other) return *this;
  pool_ = std::move(other.pool_);
  lists_ = std::exchange(other.lists_, {});
  other.pool_.clear();
  return *this;
}

bool FieldLines::operator==(const FieldLines& other) const {
  for (std::size_t line = 0; line < lists_.size(); ++line) {
    const SheetField* a = lists_[line];
    const SheetField* b = other.lists_[line];
    for (; a != nullptr && b != nullptr; a = a->next, b = b->next) {
      if (!same_field(*a, *b)) return false;
    }
    if (a != b) return false;  // one list is longer
  }
  return true;
}

}  // namespace mivo
