// The menu window: a framed list of entries chosen with the bar or by their keys.
#pragma once

#include <span>

#include "platform/terminal.h"
#include "ui/box.h"
#include "ui/colors.h"
#include "ui/help.h"
#include "ui/menu_item.h"

namespace mivo {

// The result of run_menu when no entry was chosen.
constexpr int MENU_CANCELLED = -1;

// Everything a key can change in a menu: the entry under the bar.
struct MenuState {
  int current = 0;
};

enum class MenuStep {
  stay,       // an ignored key
  moved,      // the bar went to a neighbour
  wrapped,    // the bar went round from one end of the list to the other
  chosen,     // `current` is the chosen entry
  cancelled,  // the user left without a choice
};

// How a menu window looks.
struct MenuLook {
  ColorBlock colors = DEFAULT_COLORS;
  BorderChars border;  // six blanks unless given
  WidgetHelp help{};   // where F1 shows MENU_HELP, or the page given
};

// What a menu's keys do.
extern const HelpPage MENU_HELP;

// The width of the box run_menu draws for the entries: the cells of the
// widest text (no more than the grid's width) and two cells either side.
int menu_box_width(std::span<const MenuItem> items);

// Acts on one key: the bar keys first, then Enter and Escape with their
// cursor-key twins, then the entries' own keys, the first match winning.
MenuStep menu_step(MenuState& state, std::span<const MenuItem> items, int key);

// Shows the entries in a framed box whose top-left corner is at `at` and
// lets the user choose one, the bar starting on entry `initial` (the nearest
// entry when that is outside the list). A box wider than the room right of
// its corner is cut at the grid's edge. Returns the chosen index, or
// MENU_CANCELLED on Escape or cursor left (and for an empty list, without
// drawing). F1 shows the look's help and goes on. On return the current
// attribute is the look's `base`.
int run_menu(Terminal& term, Place at, std::span<const MenuItem> items, const MenuLook& look = {}, int initial = 0);

}  // namespace mivo
