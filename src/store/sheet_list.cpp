// The sheet list and its name space.
#include "store/sheet_list.h"

#include <algorithm>

namespace mivo {
namespace {

// Names lie back to back in one fixed buffer, each ended by a zero byte, while a table of views
// into it keeps the list order. Removing closes the gap in the table alone.
constexpr std::string_view NAME_SPACE_FULL = "cannot register sheet (ouf of name space)";

}  // namespace

void SheetList::clear() {
  count_ = 0;
  fill_ = 0;
  names_.fill({});
}

Outcome SheetList::add_sheet_name(std::string_view name) {
  if (count_ >= SHEETS_MAX) return Outcome::failed();
  std::size_t n = name.size() + 1;
  // With 480 bytes used, a name of 14 fits (495) but one of 15 is refused (496).
  if (fill_ + n >= NAME_SPACE_BYTES) return Outcome::failed(NAME_SPACE_FULL);
  char* place = space_.data() + fill_;
  std::copy(name.begin(), name.end(), place);
  place[name.size()] = '\0';
  names_[static_cast<std::size_t>(count_)] = std::string_view(place, name.size());
  fill_ += n;
  ++count_;
  return {};
}

int SheetList::find_sheet_name(std::string_view name) const {
  for (int i = 0; i < count_; ++i) {
    if (names_[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

void SheetList::remove_sheet_name(int index) {
  // Accepts the -1 find_sheet_name() gives for a missing name, and does nothing.
  if (index < 0 || index >= count_) return;
  std::string_view* first = names_.data() + index;
  std::copy(first + 1, names_.data() + count_, first);
  --count_;
  names_[static_cast<std::size_t>(count_)] = {};
}

}  // namespace mivo
