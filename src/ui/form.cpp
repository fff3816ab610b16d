// The form dialog: drawing its items, visiting the current one, moving between them.
#include "ui/form.h"

#include <algorithm>
#include <array>
#include <string>

#include "text/characters.h"
#include "ui/box.h"
#include "ui/menu.h"
#include "ui/prompt.h"
#include "ui/put_text.h"

namespace mivo {
namespace {

constexpr std::string_view FORM_HELP_LINES[] = {
    "Down, Tab\tthe next item",
    "Up\tthe item before",
    "Enter, Right\topen a choice's list, or press the button",
    "Esc\tleave the form; what was typed is kept",
    "In a number\ttyping replaces it; Left, Right, Backspace",
    "\tand Del edit it",
    "F1\tthis help; Esc closes it",
};

// One running form: where it is and what it was given.
struct Form {
  Terminal& term;
  Box box;
  const ColorBlock& frame_colors;
  const ColorBlock& edit_colors;
  const BorderChars& border;
  const FormKeys& keys;
  std::span<const FormItem> items;
  const WidgetHelp& help;
};

// A key read while the item waits; F1 shows the form's help first.
int read_item_key(const Form& f) {
  for (;;) {
    const int key = f.term.read_key();
    if (key != KEY_F1 || !f.help.available()) return key;
    f.help.show(FORM_HELP);
  }
}

int item_column(const Form& f, const FormItem& item) { return f.box.column + item.x; }
int item_row(const Form& f, const FormItem& item) { return f.box.row + item.y; }

bool chooses(int key) { return key == KEY_ENTER || key == KEY_RIGHT; }

// The entry a choice item shows, or nothing when its index is outside the list.
std::string_view choice_text(const FormItem& item) {
  const int index = *item.number;
  if (index < 0 || index >= static_cast<int>(item.choices.size())) return {};
  return item.choices[static_cast<std::size_t>(index)].text;
}

// A value over blanks: its cells, then blanks up to `cells` cells.
void put_over_blanks(const Form& f, const FormItem& item, int cells, std::string_view value) {
  put_padded(f.term, item_column(f, item), item_row(f, item), value, cells);
}

void draw_item(const Form& f, const FormItem& item, std::uint8_t attribute) {
  f.term.set_attribute(attribute);
  switch (item.kind) {
    case ITEM_LABEL:
    case ITEM_DONE:
      put_clipped(f.term, item_column(f, item), item_row(f, item), item.text);
      break;
    case ITEM_INPUT:
      if (item.input != nullptr && item.width > 0) {
        put_over_blanks(f, item, item.width, *item.input);
      }
      break;
    case ITEM_SWITCH:
      if (item.number != nullptr) {
        put_over_blanks(f, item, std::max(text_width(item.when_true), text_width(item.when_false)),
                        *item.number != 0 ? item.when_true : item.when_false);
      }
      break;
    case ITEM_CHOICE:
      if (item.number != nullptr) put_clipped(f.term, item_column(f, item), item_row(f, item), choice_text(item));
      break;
  }
}

// The box, then every item in table order.
void draw_form(const Form& f) {
  draw_box(f.term, f.box, f.frame_colors.base, f.frame_colors.frame, f.border);
  for (const FormItem& item : f.items) {
    draw_item(f, item, item.kind == ITEM_LABEL ? f.frame_colors.text : f.frame_colors.item);
  }
}

// Shows a switch, choice or button in `bar` with the cursor after it and reads a key.
int read_key_on(const Form& f, const FormItem& item, std::string_view shown_text) {
  f.term.move(item_column(f, item), item_row(f, item));
  f.term.set_attribute(f.frame_colors.bar);
  put_clipped(f.term, item_column(f, item), item_row(f, item), shown_text);
  return read_item_key(f);
}

int visit_input(const Form& f, const FormItem& item) {
  const std::array<int, 4> end_keys{KEY_TAB, f.keys.next, f.keys.previous, f.keys.leave};
  const WidgetHelp help{f.help.display, f.help.page != nullptr ? f.help.page : &FORM_HELP};
  const int key = run_prompt(f.term, {item_column(f, item), item_row(f, item)}, {item.width, item.capacity},
                             *item.input, end_keys, f.edit_colors, help);
  draw_item(f, item, f.frame_colors.item);
  return key;
}

int visit_switch(const Form& f, const FormItem& item) {
  draw_item(f, item, f.frame_colors.bar);
  const int key = read_item_key(f);
  if (chooses(key)) {
    *item.number = *item.number == 0 ? std::int16_t{-1} : std::int16_t{0};
    draw_item(f, item, f.frame_colors.bar);
  }
  draw_item(f, item, f.frame_colors.item);
  return key;
}

// The row of a choice's menu: centred on the item, kept inside the box where it fits.
int choice_menu_row(const Form& f, const FormItem& item) {
  const int count = static_cast<int>(item.choices.size());
  int menu_row = item_row(f, item) - count / 2;
  if (menu_row + count + 2 > f.box.row + f.box.height) menu_row = f.box.row + f.box.height - count - 2;
  if (menu_row < f.box.row) menu_row = f.box.row;
  return menu_row;
}

int visit_choice(const Form& f, const FormItem& item) {
  const int key = read_key_on(f, item, choice_text(item));
  if (!chooses(key)) {
    draw_item(f, item, f.frame_colors.item);
    return key;
  }
  const int chosen = run_menu(f.term, {item_column(f, item), choice_menu_row(f, item)}, item.choices,
                              {f.edit_colors, f.border, {f.help.display}}, *item.number);
  if (chosen >= 0) *item.number = static_cast<std::int16_t>(chosen);
  // The menu has painted over part of the form.
  draw_form(f);
  return key;
}

int visit_done(const Form& f, const FormItem& item) {
  int key = read_key_on(f, item, item.text);
  if (chooses(key)) key = f.keys.leave;
  draw_item(f, item, f.frame_colors.item);
  return key;
}

// Lets the user act on the current item; returns the key that ended the visit.
int visit(const Form& f, const FormItem& item) {
  switch (item.kind) {
    case ITEM_INPUT: return visit_input(f, item);
    case ITEM_SWITCH: return visit_switch(f, item);
    case ITEM_CHOICE: return visit_choice(f, item);
    case ITEM_DONE: return visit_done(f, item);
    case ITEM_LABEL: break;
  }
  // A label is never made current; were it, moving on is the way out.
  return f.keys.next;
}

// The selectable item after (step 1) or before (step -1) `from`, going round
// the table; `from` itself when no other item can be selected.
int neighbour(std::span<const FormItem> items, int from, int step) {
  const int count = static_cast<int>(items.size());
  for (int i = (from + step + count) % count; i != from; i = (i + step + count) % count) {
    if (form_selectable(items[static_cast<std::size_t>(i)])) return i;
  }
  return from;
}

}  // namespace

const HelpPage FORM_HELP{"Help: form", FORM_HELP_LINES};

int first_selectable(std::span<const FormItem> items) {
  const auto found = std::find_if(items.begin(), items.end(), form_selectable);
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

FormStep form_step(FormState& state, std::span<const FormItem> items, const FormKeys& keys, int key) {
  if (key == keys.next || key == KEY_TAB) {
    state.current = neighbour(items, state.current, 1);
  } else if (key == keys.previous) {
    state.current = neighbour(items, state.current, -1);
  } else if (key == keys.leave || key == KEY_ESC) {
    return FormStep::leave;
  }
  return FormStep::stay;
}

int run_form(Terminal& term, const Box& box, std::span<const FormItem> items, const FormLook& look,
             const FormKeys& keys) {
  if (box.width >= FORM_WIDTH_LIMIT || box.width < 0) return -1;
  // With nothing to select the user could never act or leave.
  const int first = first_selectable(items);
  if (first < 0) return -1;
  const Form form{term, box, look.frame_colors, look.edit_colors, look.border, keys, items, look.help};

  draw_form(form);
  FormState state{first};
  for (;;) {
    const int key = visit(form, items[static_cast<std::size_t>(state.current)]);
    if (form_step(state, items, form.keys, key) == FormStep::leave) break;
  }
  term.set_attribute(0x07);
  return 0;
}

}  // namespace mivo
