// The yes/no window.
#include "store/questions.h"

#include <array>

#include "ui/program_menu.h"

namespace mivo {

bool Questions::ask_yes_no(std::string_view yes_text, std::string_view no_text, std::string_view question) {
  const Geometry& g = screen_.geometry();
  screen_.show_hint(question);
  const std::array<MenuItem, 2> items{{{'y', yes_text}, {'n', no_text}}};
  int top = centred_row(g, 4);
  int result = show_menu(screen_, g.columns / 2 - 8, top + Geometry::SHEET_TOP_ROW, 0, items);
  view_.draw_rows(top, top + 4);
  return result == 0;
}

bool Questions::confirm_abandon() {
  if (!sheet_.modified) return true;
  return ask_yes_no("[Y] lose changes", "[N] keep changes", "About to abandon changes to this sheet");
}

}  // namespace mivo
