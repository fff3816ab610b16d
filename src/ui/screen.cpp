// Clearing, the hint line and the message line.
#include "ui/screen.h"

#include <algorithm>

#include "text/characters.h"
#include "ui/help_window.h"

namespace mivo {

// Draws the hint and message lines at the rows of the geometry that set_layout takes from
// fit_layout. The message on screen is kept in message_shown_ so that clear_screen can draw it
// again, while a layout note stays in message_waiting_ until forget_message runs. That call has to
// follow each drawing of the status line, or the note is never shown. follow_terminal_size only
// renews the layout; its true result tells the caller that what is on screen was drawn for another
// one.
void Screen::set_layout(bool zoom) {
  zoom_ = zoom;
  laid_out_for_ = term_.size();
  const LayoutFit fit = fit_layout(zoom, laid_out_for_);
  geometry_ = fit.geometry;
  // After whatever message start-up or the key before had to give.
  if (!fit.note.empty()) message_waiting_ = fit.note;
}

bool Screen::follow_terminal_size() {
  if (term_.size() == laid_out_for_) return false;
  set_layout(zoom_);
  return true;
}

void Screen::show_help(const HelpPage& page) const {
  const Box area{0, Geometry::SHEET_TOP_ROW, std::min(geometry_.columns, term_.size().columns),
                 geometry_.window_rows()};
  const HelpLook look{settings_.colour(ColourSetting::help_frame), settings_.colour(ColourSetting::help_text),
                      settings_.colour(ColourSetting::help_key), border()};
  run_help_window(term_, area, look, page);
}

int Screen::centred_column(int column, int cells) const {
  const int terminal_columns = term_.size().columns;
  // A line that would be cut is moved left to end at the terminal's edge: with a layout of 132
  // columns on a terminal of 80, 40 cells meant for column 50 start at 40. A line wider than the
  // terminal starts at 0.
  if (terminal_columns >= geometry_.columns || column + cells <= terminal_columns) return column;
  return std::max(terminal_columns - cells, 0);
}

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
  int column = centred_column(geometry_.columns / 2 - length / 2 - 1, length + 2);
  std::string line;
  line.reserve(text.size() + 2);
  line += ' ';
  line.append(text);
  line += ' ';
  put_clipped(term_, column, geometry_.hint_row(), line);
}

void Screen::show_message(std::string_view text) {
  // This empties message_shown_ before the text is copied, so the text must not be a view of that
  // string.
  clear_message();
  message_shown_ = std::string(text);
  draw_message(text);
}

void Screen::draw_message(std::string_view text) {
  term_.set_attribute(settings_.colour(ColourSetting::alert));
  int length = text_width(text);
  // The 8 is the width of both marks and the 4 is half of it: on 80 columns a text of 10 cells
  // starts its line at 40 - 5 - 4 = 31.
  int column = centred_column(geometry_.columns / 2 - length / 2 - 4, length + 8);
  std::string line = ">>> ";
  line.append(text);
  line += " <<<";
  put_clipped(term_, column, geometry_.status_row(), line);
}

void Screen::forget_message() {
  message_shown_.reset();
  if (!message_waiting_) return;
  std::string waiting = std::move(*message_waiting_);
  message_waiting_.reset();
  show_message(waiting);
}

void Screen::clear_message() {
  term_.move(0, geometry_.status_row());
  term_.set_attribute(settings_.colour(ColourSetting::background));
  term_.clear_to_end_of_row();
  message_shown_.reset();
}

}  // namespace mivo
