// The names of the sheets in the sheets file, with their menu entries and the name space they live in.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "store/store_outcome.h"
#include "ui/menu_item.h"

namespace mivo {

constexpr int SHEETS_MAX = 16;
constexpr std::size_t NAME_SPACE_BYTES = 496;
constexpr int SHEET_ENTRY_KEY = ENTRY_KEY;
// The longest name the current sheet name can hold.
constexpr std::size_t SHEET_NAME_LONGEST = 31;

class SheetList {
 public:
  SheetList() = default;
  // The menu entries refer into the name space, so the list stays where it is.
  SheetList(const SheetList&) = delete;
  SheetList& operator=(const SheetList&) = delete;

  // Empties the list and gives the whole name space back.
  void clear();
  // Appends the name; a name costs its length plus one byte of name space.
  // Not ok, with "cannot register sheet (ouf of name space)", when the name
  // space is full; not ok without a message when the list already holds
  // SHEETS_MAX names.
  StoreOutcome add_sheet_name(std::string_view name);
  // The position of the first name equal to this one byte for byte, or -1.
  int find_sheet_name(std::string_view name) const;
  // Takes the name out of the list; later names move up. Its bytes stay used
  // in the name space until the list is cleared.
  void remove_sheet_name(int index);

  int count() const { return count_; }
  std::string_view name(int index) const { return items_[static_cast<std::size_t>(index)].text; }
  // One entry per name, in list order, each with SHEET_ENTRY_KEY.
  std::span<const MenuItem> items() const { return {items_.data(), static_cast<std::size_t>(count_)}; }
  std::size_t name_space_used() const { return fill_; }

 private:
  std::array<char, NAME_SPACE_BYTES> space_{};
  std::size_t fill_ = 0;
  std::array<MenuItem, SHEETS_MAX> items_{};
  int count_ = 0;
};

}  // namespace mivo
