// The menu window's keys and drawing.
#include "ui/menu.h"

#include <algorithm>

#include "platform/keys.h"
#include "text/characters.h"
#include "ui/box.h"
#include "ui/put_text.h"

namespace mivo {
namespace {

constexpr std::string_view MENU_HELP_LINES[] = {
    "Up, Ctrl+P\tthe bar to the entry above",
    "Down, Ctrl+N\tthe bar to the entry below",
    "Enter, Right\tchoose the entry under the bar",
    "a letter\tchoose the entry with that letter in [ ]",
    "Esc, Left\tclose without a choice",
    "F1\tthis help; Esc closes it",
};

// Left of the texts: the frame and a blank; the same on their right.
constexpr int MARGIN = 2;

// Where a menu sits: its corner and the width of its text column.
struct MenuPlace {
  int column = 0;
  int row = 0;
  int text_cells = 0;
};

// The cells of the widest entry, counted no further than the grid is wide:
// a wider menu is cut at the grid's edge in any case.
int widest_text(std::span<const MenuItem> items) {
  int widest = 0;
  for (const MenuItem& item : items) widest = std::max(widest, text_width(item.text));
  return std::min(widest, Terminal::COLUMNS);
}

// Entry i in its row, padded with blanks to the text column's width.
void draw_menu_item(Terminal& term, const MenuPlace& at, std::span<const MenuItem> items, int i,
                    std::uint8_t attribute) {
  term.set_attribute(attribute);
  put_padded(term, at.column + MARGIN, at.row + 1 + i, items[static_cast<std::size_t>(i)].text, at.text_cells);
}

void draw_all_items(Terminal& term, const MenuPlace& at, std::span<const MenuItem> items,
                    std::uint8_t attribute) {
  for (int i = 0; i < static_cast<int>(items.size()); ++i) draw_menu_item(term, at, items, i, attribute);
}

// The whole window: box, entries, then the bar.
void draw_menu(Terminal& term, const MenuPlace& at, std::span<const MenuItem> items, const MenuState& state,
               const ColorBlock& colors, const BorderChars& border) {
  const int count = static_cast<int>(items.size());
  draw_box(term, {at.column, at.row, at.text_cells + 2 * MARGIN, count + 2}, colors.frame, colors.frame, border);
  draw_all_items(term, at, items, colors.text);
  draw_menu_item(term, at, items, state.current, colors.bar);
}

}  // namespace

const HelpPage MENU_HELP{"Help: menu", MENU_HELP_LINES};

int menu_box_width(std::span<const MenuItem> items) { return widest_text(items) + 2 * MARGIN; }

MenuStep menu_step(MenuState& state, std::span<const MenuItem> items, int key) {
  const int count = static_cast<int>(items.size());
  if (key == KEY_DOWN || key == CTRL_N) {
    if (state.current + 1 < count) {
      ++state.current;
      return MenuStep::moved;
    }
    state.current = 0;
    return MenuStep::wrapped;
  }
  if (key == KEY_UP || key == CTRL_P) {
    if (state.current > 0) {
      --state.current;
      return MenuStep::moved;
    }
    state.current = count - 1;
    return MenuStep::wrapped;
  }
  if (key == KEY_ENTER || key == KEY_RIGHT) return MenuStep::chosen;
  if (key == KEY_ESC || key == KEY_LEFT) return MenuStep::cancelled;
  for (int i = 0; i < count; ++i) {
    if (items[static_cast<std::size_t>(i)].key == key) {
      state.current = i;
      return MenuStep::chosen;
    }
  }
  return MenuStep::stay;
}

int run_menu(Terminal& term, Place place, std::span<const MenuItem> items, const MenuLook& look, int initial) {
  // An empty list has nothing to choose; it is refused before anything is drawn.
  if (items.empty()) return MENU_CANCELLED;
  const MenuPlace at{place.column, place.row, widest_text(items)};
  const ColorBlock& block = look.colors;

  // An initial index outside the list puts the bar on the nearest entry.
  MenuState state{std::clamp(initial, 0, static_cast<int>(items.size()) - 1)};
  draw_menu(term, at, items, state, block, look.border);
  for (;;) {
    const int key = term.read_key();
    if (key == KEY_F1 && look.help.available()) {
      look.help.show(MENU_HELP);
      continue;
    }
    draw_menu_item(term, at, items, state.current, block.text);
    switch (menu_step(state, items, key)) {
      case MenuStep::chosen:
        term.set_attribute(block.base);
        return state.current;
      case MenuStep::cancelled:
        term.set_attribute(block.base);
        return MENU_CANCELLED;
      case MenuStep::wrapped:
        draw_all_items(term, at, items, block.text);
        break;
      case MenuStep::moved:
      case MenuStep::stay:
        break;
    }
    draw_menu_item(term, at, items, state.current, block.bar);
  }
}

}  // namespace mivo
