// Clearing, the hint line and the message line.
#include "ui/screen.h"

#include "text/characters.h"

namespace mivo {

void Screen::clear_screen() {
  term_.set_attribute(settings_.colour(ColourSetting::background));
  term_.clear();
  // A message stays visible until the status line is drawn over it, even
  // when the screen is repainted from scratch in between.
  if (message_shown_) draw_message(*message_shown_);
}

void Screen::show_hint(std::string_view text) {
  if (settings_.number(NumberSetting::show_hints) == 0) return;
  term_.move(0, geometry_.hint_row());
  term_.set_attribute(settings_.colour(ColourSetting::background));
  term_.clear_to_end_of_row();
  draw_hint_text(text);
}

void Screen::draw_hint_text(std::string_view text) {
  term_.set_attribute(settings_.colour(ColourSetting::info_text));
  int length = text_width(text);
  int column = geometry_.columns / 2 - length / 2 - 1;
  std::string line;
  line.reserve(text.size() + 2);
  line += ' ';
  line.append(text);
  line += ' ';
  put_clipped(term_, column, geometry_.hint_row(), line);
}

void Screen::show_message(std::string_view text) {
  clear_message();
  message_shown_ = std::string(text);
  draw_message(text);
}

void Screen::draw_message(std::string_view text) {
  term_.set_attribute(settings_.colour(ColourSetting::alert));
  int length = text_width(text);
  int column = geometry_.columns / 2 - length / 2 - 4;
  std::string line = ">>> ";
  line.append(text);
  line += " <<<";
  put_clipped(term_, column, geometry_.status_row(), line);
}

void Screen::clear_message() {
  term_.move(0, geometry_.status_row());
  term_.set_attribute(settings_.colour(ColourSetting::background));
  term_.clear_to_end_of_row();
  message_shown_.reset();
}

}  // namespace mivo
