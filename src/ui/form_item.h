// One item of a form dialog: its kind, its place in the box and the value it shows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ui/menu_item.h"

namespace mivo {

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
  std::string_view text;              // label and done button: the text shown
  std::string* input = nullptr;       // input: the text being edited
  int width = 0;                      // input: cells of the field
  int capacity = 0;                   // input: buffer bytes counting the end mark
  std::int16_t* number = nullptr;     // switch: the flag (0 false); choice: the index
  std::string_view when_true;         // switch: shown while the flag is not 0
  std::string_view when_false;        // switch: shown while the flag is 0
  std::span<const MenuItem> choices;  // choice: the entries of its menu

  static FormItem label(int x, int y, std::string_view text);
  static FormItem input_field(int x, int y, std::string& buffer, int width, int capacity);
  static FormItem switch_item(int x, int y, std::int16_t& flag, std::string_view when_true,
                              std::string_view when_false);
  static FormItem choice(int x, int y, std::int16_t& index, std::span<const MenuItem> choices);
  static FormItem done(int x, int y, std::string_view text);
};

// Whether the user can move to the item: not a label, and given its value.
bool form_selectable(const FormItem& item);

}  // namespace mivo
