// The screen area the program lays out: 80x25, or 64x18 in zoom mode.
#pragma once

namespace mivo {

struct Geometry {
  int columns = 80;
  int lines = 25;

  static constexpr int SHEET_TOP_ROW = 2;

  static Geometry for_zoom(bool zoom) { return zoom ? Geometry{64, 18} : Geometry{80, 25}; }
  // The row of the status line and of the message line.
  int status_row() const { return lines - 4; }
  int hint_row() const { return lines - 2; }
  // Rows of the sheet window, which starts at SHEET_TOP_ROW.
  int window_rows() const { return lines - 7; }
};

}  // namespace mivo
