// The question before unsaved changes are abandoned.
#pragma once

#include <string_view>

#include "sheet/sheet.h"
#include "sheet/sheet_view.h"
#include "ui/screen.h"
#include "ui/yes_no.h"

namespace mivo {

class Questions {
 public:
  Questions(Screen& screen, const Sheet& sheet, SheetView& view) : screen_(screen), sheet_(sheet), view_(view) {}

  // The yes/no window over the sheet, whose rows are repainted after it.
  bool ask_yes_no(std::string_view yes_text, std::string_view no_text, std::string_view question) {
    return mivo::ask_yes_no(screen_, view_.repaint(), yes_text, no_text, question);
  }
  // True when the sheet is not modified, or the user agrees to lose the changes.
  bool confirm_abandon();

 private:
  Screen& screen_;
  const Sheet& sheet_;
  SheetView& view_;
};

}  // namespace mivo
