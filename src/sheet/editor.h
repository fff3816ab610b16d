// The sheet editor: the program's home screen and main loop.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "sheet/field_dialogs.h"
#include "sheet/sheet.h"
#include "sheet/sheet_view.h"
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
  Editor(Screen& screen, Sheet& sheet, SheetView& view, FieldDialogs& dialogs, OpenMainMenu main_menu)
      : screen_(screen), sheet_(sheet), view_(view), dialogs_(dialogs), main_menu_(std::move(main_menu)) {}

  // Moves over the sheet, opens dialogs and the main menu, until the user
  // quits and confirm_abandon allows it.
  void run_editor();
  // What Enter does on a cell when no field floats: the manipulate menu on a
  // field, the new-field dialog on an empty cell.
  void manipulate_field(std::int16_t column, std::int16_t line);
  // Puts the floating field down at the cursor unless it overlaps a field.
  void place_floating();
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
  // A field starts to float: it must fit the sheet from the cursor on.
  // The field, or the message why there is none, comes from the sheet;
  // `moved` tells a moved field from a copy.
  void pick_up(const FieldResult& picked, bool moved);
  int cursor_window_row() const { return window_scroll(sheet_).window_row(sheet_.cursor_line); }

  Screen& screen_;
  Sheet& sheet_;
  SheetView& view_;
  FieldDialogs& dialogs_;
  OpenMainMenu main_menu_;
  int redraw_ = REDRAW_ALL;
  Origin picked_from_{0, 0};  // of the floating field
  bool picked_moved_ = false;
};

}  // namespace mivo
