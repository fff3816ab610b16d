// The entries of a form's choice item made from texts that the program forms as it runs.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ui/menu_item.h"

namespace mivo {

// A form shows its choice's current entry over the one before it without
// clearing, so every entry is cut to `cells` cells (never inside a
// character) and padded with blanks to the widest. The entries are chosen
// with the bar (ENTRY_KEY).
class ChoiceList {
 public:
  ChoiceList(const std::vector<std::string>& texts, int cells);
  ChoiceList(const ChoiceList&) = delete;
  ChoiceList& operator=(const ChoiceList&) = delete;

  std::span<const MenuItem> items() const { return items_; }

 private:
  std::vector<std::string> texts_;
  std::vector<MenuItem> items_;
};

}  // namespace mivo
