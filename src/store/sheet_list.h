// The names of the sheets in the sheets file and the name space they live in.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/outcome.h"

namespace mivo {

constexpr int SHEETS_MAX = 16;
constexpr std::size_t NAME_SPACE_BYTES = 496;
// The longest name the current sheet name can hold.
constexpr std::size_t SHEET_NAME_LONGEST = 31;

class SheetList {
 public:
  SheetList() = default;
  // The names refer into the name space, so the list stays where it is.
  SheetList(const SheetList&) = delete;
  SheetList& operator=(const SheetList&) = delete;

  // Empties the list and gives the whole name space back.
  void clear();
  // Appends the name; a name costs its length plus one byte of name space.
  // Not ok, with "cannot register sheet (ouf of name space)", when the name
  // space is full; not ok without a message when the list already holds
  // SHEETS_MAX names.
  Outcome add_sheet_name(std::string_view name);
  // The position of the first name equal to this one byte for byte, or -1.
  int find_sheet_name(std::string_view name) const;
  // Takes the name out of the list; later names move up. Its bytes stay used
  // in the name space until the list is cleared.
  void remove_sheet_name(int index);

  int count() const { return count_; }
  std::string_view name(int index) const { return names_[static_cast<std::size_t>(index)]; }
  // The names, in list order.
  std::span<const std::string_view> names() const { return {names_.data(), static_cast<std::size_t>(count_)}; }
  std::size_t name_space_used() const { return fill_; }

 private:
  std::array<char, NAME_SPACE_BYTES> space_{};
  std::size_t fill_ = 0;
  std::array<std::string_view, SHEETS_MAX> names_{};
  int count_ = 0;
};

}  // namespace mivo
