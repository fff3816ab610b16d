// Building form items and telling which ones the user can move to.
#include "ui/form_item.h"

#include "ui/prompt.h"

namespace mivo {

// Builds the items of a form and decides which of them the user can reach. Each builder sets the
// kind and the members that kind uses, leaving the rest at their defaults, and form_selectable
// then tests those members by kind. Inputs, switches and choices hold the address of the caller's
// value, so that value must outlive the item.
FormItem FormItem::label(int x, int y, std::string_view text) {
  FormItem item;
  item.kind = ITEM_LABEL;
  item.x = x;
  item.y = y;
  item.text = text;
  return item;
}

FormItem FormItem::input_field(int x, int y, std::string& buffer, int width, int capacity) {
  FormItem item;
  item.kind = ITEM_INPUT;
  item.x = x;
  item.y = y;
  item.input = &buffer;
  item.width = width;
  item.capacity = capacity;
  return item;
}

FormItem FormItem::switch_item(int x, int y, std::int16_t& flag, std::string_view when_true,
                               std::string_view when_false) {
  FormItem item;
  item.kind = ITEM_SWITCH;
  item.x = x;
  item.y = y;
  item.number = &flag;
  item.when_true = when_true;
  item.when_false = when_false;
  return item;
}

FormItem FormItem::choice(int x, int y, std::int16_t& index, std::span<const MenuItem> choices) {
  FormItem item;
  item.kind = ITEM_CHOICE;
  item.x = x;
  item.y = y;
  item.number = &index;
  item.choices = choices;
  return item;
}

FormItem FormItem::done(int x, int y, std::string_view text) {
  FormItem item;
  item.kind = ITEM_DONE;
  item.x = x;
  item.y = y;
  item.text = text;
  return item;
}

bool form_selectable(const FormItem& item) {
  switch (item.kind) {
    // Capacity counts the end mark, so 2 is the least that leaves room for a byte of text.
    case ITEM_INPUT:
      // A field the line prompt would refuse could never be left again.
      return item.input != nullptr && item.width >= 1 && item.width <= PROMPT_WIDTH_MAX && item.capacity >= 2;
    // Visiting either kind dereferences number without another test, so a null one has to be
    // refused here.
    case ITEM_SWITCH:
    case ITEM_CHOICE:
      return item.number != nullptr;
    case ITEM_DONE:
      return true;
    case ITEM_LABEL:
      break;
  }
  return false;
}

}  // namespace mivo
