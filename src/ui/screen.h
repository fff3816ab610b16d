// The screen-wide services: clearing, the hint line and the message line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "platform/terminal.h"
#include "ui/colors.h"
#include "ui/form.h"
#include "ui/help.h"
#include "ui/help_window.h"
#include "ui/layout.h"
#include "ui/menu.h"
#include "ui/put_text.h"

namespace mivo {

// Help windows open over the sheet window, in the help colours.
class Screen : public HelpDisplay {
 public:
  Screen(Terminal& term, const Settings& settings) : term_(term), settings_(settings) {}

  Terminal& term() const { return term_; }
  const Settings& settings() const { return settings_; }
  const Geometry& geometry() const { return geometry_; }
  void set_geometry(Geometry geometry) { geometry_ = geometry; }
  // Lays out for the terminal's size now, the zoom layout or not as asked
  // (fit_layout). When the terminal is smaller than that, the note of what
  // is cut waits for the message line: it shows once the status line is
  // drawn next, after any message shown before.
  void set_layout(bool zoom);
  // Lays out anew, by the same rule, when the terminal's size is not the one
  // the layout was made for; true then.
  bool follow_terminal_size();

  ColorBlock menu_colors() const { return mivo::menu_colors(settings_); }
  ColorBlock browse_colors() const { return mivo::browse_colors(settings_); }
  ColorBlock edit_colors() const { return mivo::edit_colors(settings_); }
  BorderChars border() const { return border_chars(settings_); }
  // The program's menus and forms: menu_colors and the border-chars frame,
  // and edit_colors for what a form edits.
  MenuLook menu_look() const { return {menu_colors(), border(), help()}; }
  FormLook form_look() const { return {menu_colors(), edit_colors(), border(), help()}; }
  // Where the widgets' F1 goes: this screen's help windows.
  WidgetHelp help() const { return {this}; }
  // The page in a help window centred over the sheet window, in
  // color-helpframe, color-helptext and color-helpkey with the border-chars
  // frame; what it covered shows again when it closes.
  void show_help(const HelpPage& page) const override;

  // Clears the whole screen in color-background.
  void clear_screen();
  // An instruction on the hint line; nothing at all when show-hints is 0.
  void show_hint(std::string_view text);
  // A text centred on the hint line in color-infotext, whatever show-hints says.
  void draw_hint_text(std::string_view text);
  // A message on the message line in color-alert, between ">>> " and " <<<".
  void show_message(std::string_view text);
  // The message an operation gave with its outcome, when it gave one.
  void show_outcome(std::string_view message) {
    if (!message.empty()) show_message(message);
  }
  // Clears the message line.
  void clear_message();
  // The message on screen, or nothing.
  const std::optional<std::string>& message_shown() const { return message_shown_; }
  // The status line has been drawn over the message row. A message waiting
  // its turn (set_layout's note) is shown now.
  void forget_message();

 private:
  void draw_message(std::string_view text);
  // The column of a centred line of `cells` cells, moved left where the
  // terminal is narrower than the layout and would cut it.
  int centred_column(int column, int cells) const;

  Terminal& term_;
  const Settings& settings_;
  Geometry geometry_;
  std::optional<std::string> message_shown_;
  std::optional<std::string> message_waiting_;
  bool zoom_ = false;
  TerminalSize laid_out_for_;
};

}  // namespace mivo
