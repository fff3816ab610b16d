// Building the catalogue from the header block.
#include "db/catalogue.h"

#include <cstring>

namespace mivo {
namespace {

constexpr std::size_t COUNT_OFFSET = 6;
constexpr std::size_t TITLE_OFFSET = 15;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool Catalogue::build() {
  field_count_ = 0;
  char tens = header_[COUNT_OFFSET];
  char units = header_[COUNT_OFFSET + 1];
  // Counts that are not two digits, or above what the catalogue holds,
  // cannot come from a valid header.
  if (!is_digit(tens) || !is_digit(units)) return false;
  int count = (tens - '0') * 10 + (units - '0');
  if (count > FIELDS_MAX) return false;

  std::size_t lf = TITLE_OFFSET;
  while (lf < HEADER_BYTES && header_[lf] != '\n') ++lf;
  if (lf >= HEADER_BYTES - 1) return false;

  std::size_t line_start = lf + 1;
  int found = 0;
  for (std::size_t i = line_start; i < HEADER_BYTES && found < count; ++i) {
    if (header_[i] != '\n') continue;
    // An empty line has no name after its first character.
    if (i == line_start) return false;
    header_[i] = '\0';
    field_names_[static_cast<std::size_t>(found)] = header_.data() + line_start + 1;
    ++found;
    line_start = i + 1;
  }
  if (found < count) return false;

  field_count_ = count;
  for (int i = 0; i < count; ++i) {
    menu_[static_cast<std::size_t>(i)] = MenuItem{ENTRY_KEY, field_names_[static_cast<std::size_t>(i)]};
  }
  return true;
}

int Catalogue::find_field(const char* name) const {
  if (name == nullptr) return -1;
  for (int i = 0; i < field_count_; ++i) {
    if (std::strcmp(field_names_[static_cast<std::size_t>(i)], name) == 0) return i;
  }
  return -1;
}

const char* Catalogue::find_name(const char* name) const {
  int i = find_field(name);
  return i < 0 ? nullptr : field_names_[static_cast<std::size_t>(i)];
}

bool Catalogue::same_fields(const Catalogue& other) const {
  if (other.field_count_ != field_count_) return false;
  for (int i = 0; i < field_count_; ++i) {
    if (std::strcmp(field_name(i), other.field_name(i)) != 0) return false;
  }
  return true;
}

}  // namespace mivo
