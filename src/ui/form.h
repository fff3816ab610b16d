// The form dialog: a framed box of labels, inputs, switches, choices and a done button.
#pragma once

#include <span>

#include "platform/keys.h"
#include "platform/terminal.h"
#include "ui/box.h"
#include "ui/colors.h"
#include "ui/form_item.h"
#include "ui/help.h"

namespace mivo {

// Forms this wide or wider are refused.
constexpr int FORM_WIDTH_LIMIT = 128;

// The keys that move between items and leave; Tab always moves on and Escape
// always leaves as well.
struct FormKeys {
  int next = KEY_DOWN;
  int previous = KEY_UP;
  int leave = KEY_ESC;
};

// How a form looks: the frame block colours the box, labels and values; the
// editing block goes to the line prompt of inputs and the menu of choices.
struct FormLook {
  ColorBlock frame_colors = DEFAULT_COLORS;
  ColorBlock edit_colors = DEFAULT_COLORS;
  BorderChars border;  // six blanks unless given
  WidgetHelp help{};   // where F1 shows FORM_HELP (the menu of a choice, MENU_HELP)
};

// What a form's keys do.
extern const HelpPage FORM_HELP;

// Everything the form's own keys change: the index of the current item.
struct FormState {
  int current = 0;
};

enum class FormStep { stay, leave };

// The first selectable item, or -1 when there is none.
int first_selectable(std::span<const FormItem> items);

// Acts on the key an item's visit returned: next and Tab step forward,
// previous steps back, both wrapping round and skipping what cannot be
// selected; leave and Escape end the form.
FormStep form_step(FormState& state, std::span<const FormItem> items, const FormKeys& keys, int key);

// Shows the form in the box and lets the user change its values until
// leaving it. F1 shows the look's help and goes on with the same item. Returns 0 when the user left, and -1 without drawing for a
// width of FORM_WIDTH_LIMIT or more, a negative width, or a table with no
// selectable item. The current attribute is 0x07 on return.
int run_form(Terminal& term, const Box& box, std::span<const FormItem> items, const FormLook& look = {},
             const FormKeys& keys = {});

}  // namespace mivo
