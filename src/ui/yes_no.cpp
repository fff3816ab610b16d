// The yes/no window's answers and place.
#include "ui/yes_no.h"

#include <array>

namespace mivo {
namespace {

// Its place, 8 columns left of the centre and centred as a pop-up of 4 rows,
// is the program's fixed one.
constexpr int LEFT_OF_CENTRE = 8;
constexpr int ROWS = 4;

}  // namespace

bool ask_yes_no(Screen& screen, const RepaintRows& repaint, std::string_view yes_text, std::string_view no_text,
                std::string_view question) {
  const std::array<MenuItem, 2> items{{{'y', yes_text}, {'n', no_text}}};
  const PopupMenu menu{question, centred_popup(screen.geometry(), LEFT_OF_CENTRE, ROWS), ROWS};
  return run_popup_menu(screen, repaint, menu, items) == 0;
}

}  // namespace mivo
