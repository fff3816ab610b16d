// The form dialog: a framed box of labels, inputs, switches, choices and a done button.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/terminal.h"
#include "ui/colors.h"
#include "ui/menu_item.h"

namespace mivo {

// The box width a form refuses; narrower boxes are accepted.
constexpr int FORM_WIDTH_LIMIT = 128;

enum FormItemKind : char {
  ITEM_LABEL = 'T',   // a fixed text, never selectable
  ITEM_INPUT = 'I',   // a line of text edited with the line prompt
  ITEM_SWITCH = 'S',  // a flag shown as one of two texts
  ITEM_CHOICE = 'M',  // an index into a list, changed through a menu
  ITEM_DONE = 'D',    // the button that leaves the form
};

// One item of a form, at (x, y) from the box's top-left corner. The caller
// owns the values the item points to; the form changes only those. Build
// items with the functions below; each fills the members its kind uses.
struct FormItem {
  FormItemKind kind = ITEM_LABEL;
  int x = 0;
  int y = 0;
  std::string_view text;          // label and done button: the text shown
  std::string* input = nullptr;   // input: the text being edited
  int width = 0;                  // input: cells of the field
  int capacity = 0;               // input: buffer bytes counting the end mark
  std::int16_t* number = nullptr;  // switch: the flag (0 false); choice: the index
  std::string_view when_true;     // switch: shown while the flag is not 0
  std::string_view when_false;    // switch: shown while the flag is 0
  std::span<const MenuItem> choices;  // choice: the entries of its menu

  static FormItem label(int x, int y, std::string_view text);
  static FormItem input_field(int x, int y, std::string& buffer, int width, int capacity);
  static FormItem switch_item(int x, int y, std::int16_t& flag, std::string_view when_true,
                              std::string_view when_false);
  static FormItem choice(int x, int y, std::int16_t& index, std::span<const MenuItem> choices);
  static FormItem done(int x, int y, std::string_view text);
};

// The keys that move between items and leave; Tab always moves on and Escape
// always leaves as well.
struct FormKeys {
  int next = KEY_DOWN;
  int previous = KEY_UP;
  int leave = KEY_ESC;
};

// Everything the form's own keys change: the index of the current item.
struct FormState {
  int current = 0;
};

enum class FormStep { stay, leave };

// Whether the user can move to the item: not a label, and given its value.
bool form_selectable(const FormItem& item);

// The first selectable item, or -1 when there is none.
int first_selectable(std::span<const FormItem> items);

// Acts on the key an item's visit returned: next and Tab step forward,
// previous steps back, both wrapping round and skipping what cannot be
// selected; leave and Escape end the form.
FormStep form_step(FormState& state, std::span<const FormItem> items, const FormKeys& keys, int key);

// Shows the form in a box of width x height at (column, row) and lets the
// user change its values until leaving it. The frame block colours the box,
// labels and values; the editing block goes to the line prompt of inputs and
// the menu of choices; no block selects DEFAULT_COLORS, no border six blanks,
// no keys the default FormKeys. Returns 0 when the user left, and -1 without
// drawing for a width of FORM_WIDTH_LIMIT or more, a negative width, or a
// table with no selectable item. The current attribute is 0x07 on return.
int run_form(Terminal& term, int column, int row, int width, int height, const ColorBlock* frame_colors,
             const ColorBlock* edit_colors, const BorderChars* border, const FormKeys* keys,
             std::span<const FormItem> items);

}  // namespace mivo
