// The sheet editor: the program's home screen and main loop.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "edit/field_dialogs.h"
#include "edit/layout_dialogs.h"
#include "edit/sheet_history.h"
#include "edit/sheet_view.h"
#include "sheet/sheet.h"
#include "ui/help.h"
#include "ui/screen.h"

namespace mivo {

// Pending redraws of one pass of the loop.
constexpr int REDRAW_HINT = 1;   // the hint line
constexpr int REDRAW_SHEET = 2;  // head line and sheet window
constexpr int REDRAW_FRAME = 4;  // clear the screen and draw the edge bars
constexpr int REDRAW_ALL = REDRAW_HINT | REDRAW_SHEET | REDRAW_FRAME;

// Runs the main menu once, and its command; true when the user chose to quit.
using OpenMainMenu = std::function<bool()>;

class Editor {
 public:
  // Every change to the sheet goes into the history. The help shows the
  // main menu's entries as `menu_help` tells them, a "name\twhat it does"
  // line each.
  Editor(Screen& screen, Sheet& sheet, SheetView& view, FieldDialogs& dialogs, LayoutDialogs& layout_dialogs,
         SheetHistory& history, OpenMainMenu main_menu, std::span<const std::string_view> menu_help = {});
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // Moves over the sheet, opens dialogs and the main menu, until the user
  // quits and confirm_abandon allows it. The history starts from the sheet
  // as it is then.
  void run_editor();
  // What Enter does on a cell when no field floats: the manipulate menu on a
  // field, the new-field dialog on an empty cell.
  void manipulate_field(std::int16_t column, std::int16_t line);
  // Puts the floating field down at the cursor unless it overlaps a field.
  void place_floating();
  // What F1 and "?" show: the keys of the mode, normal or with a field
  // floating, the main menu's entries and what a sheet and its fields are.
  const HelpPage& help_page() const { return sheet_.floating != nullptr ? floating_help_ : normal_help_; }
  // Where the floating field was when it was picked up, when it was moved
  // ("m"): a sheet kept as the program ends puts it back there. None when no
  // field floats or the floating one is a copy, whose original is in place.
  struct Origin {
    std::int16_t column;
    std::int16_t line;
  };
  std::optional<Origin> moved_floating_from() const;

 private:
  // Step 1 of a pass: the horizontal scroll position follows the cursor.
  void scroll_horizontally();
  void redraw();
  // Acts on one key; true when the editor is to end.
  bool act(int key);
  void move_cursor(int key);
  // "u" and Ctrl+R: the history's state before the last change, or after
  // the next one.
  void undo(bool forward);
  // After the sheet's settings, the cursor or the layout changed under it:
  // the window keeps within the sheet's lines and shows the cursor's line.
  void keep_cursor_in_window();

  // A field starts to float: it must fit the sheet from the cursor on.
  // The field, or the message why there is none, comes from the sheet;
  // `moved` tells a moved field from a copy.
  void pick_up(const FieldMade& picked, bool moved);
  int cursor_window_row() const { return window_scroll(sheet_).window_row(sheet_.cursor_line); }

  Screen& screen_;
  Sheet& sheet_;
  SheetView& view_;
  FieldDialogs& dialogs_;
  LayoutDialogs& layout_dialogs_;
  SheetHistory& history_;
  OpenMainMenu main_menu_;
  int redraw_ = REDRAW_ALL;
  Origin picked_from_{0, 0};  // of the floating field
  bool picked_moved_ = false;
  // Where the cursor stood when the change under way began: the key that
  // made it, or the one that picked up the field that floats.
  SheetPlace change_from_;
  std::vector<std::string_view> normal_lines_;
  std::vector<std::string_view> floating_lines_;
  HelpPage normal_help_;
  HelpPage floating_help_;
};

}  // namespace mivo
