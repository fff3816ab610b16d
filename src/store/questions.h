// The yes/no window and the question before unsaved changes are abandoned.
#pragma once

#include <string_view>

#include "sheet/sheet.h"
#include "sheet/sheet_view.h"
#include "ui/screen.h"

namespace mivo {

// The first sheet-window row of a pop-up of n rows centred in the window.
inline int centred_row(const Geometry& geometry, int n) { return (geometry.lines - 7) / 2 - n / 2; }

class Questions {
 public:
  Questions(Screen& screen, const Sheet& sheet, SheetView& view) : screen_(screen), sheet_(sheet), view_(view) {}

  // Asks the question on the hint line and offers the two answers; true only
  // for the first ("y", or Enter on it).
  bool ask_yes_no(std::string_view yes_text, std::string_view no_text, std::string_view question);
  // True when the sheet is not modified, or the user agrees to lose the changes.
  bool confirm_abandon();

 private:
  Screen& screen_;
  const Sheet& sheet_;
  SheetView& view_;
};

}  // namespace mivo
