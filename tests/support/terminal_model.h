// A model of an xterm-like screen that the benchmarks feed the program's output into, to see what it drew.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mivo::test {

// One cell as a colour terminal shows it.
struct ModelCell {
  char32_t ch = U' ';
  int fg = -1;  // -1: the terminal's default colour
  int bg = -1;
  unsigned attrs = 0;  // ATTR_* bits

  // Cells are equal when they look the same: a blank shows no foreground.
  bool operator==(const ModelCell& other) const;
};

constexpr unsigned ATTR_BOLD = 1;
constexpr unsigned ATTR_REVERSE = 2;
constexpr unsigned ATTR_UNDERLINE = 4;
constexpr unsigned ATTR_BLINK = 8;
constexpr unsigned ATTR_DIM = 16;
constexpr unsigned ATTR_INVISIBLE = 32;

// A maximal run of changed cells on one row.
struct ChangedRun {
  int row;
  int column;
  int length;
};

// Interprets the control sequences ncurses sends for TERM=xterm-256color on a
// grid of fixed size. Bytes it does not understand are noted, not ignored
// silently, so a benchmark that sees them can say its figures are in doubt.
class TerminalModel {
 public:
  static constexpr int COLUMNS = 80;
  static constexpr int ROWS = 25;
  using Grid = std::array<std::array<ModelCell, COLUMNS>, ROWS>;

  void feed(std::string_view bytes);

  const Grid& grid() const { return grid_; }
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  // Whether the grid and the cursor equal those of another model.
  bool same_screen(const TerminalModel& other) const {
    return grid_ == other.grid_ && row_ == other.row_ && column_ == other.column_;
  }
  // Row r as UTF-8 text.
  std::string row_text(int r) const;
  // Every row, one line each, for messages.
  std::string text() const;
  // The UTF-8 bytes of every character on the screen, blanks included.
  std::size_t character_bytes() const;
  // The sequences that were not understood, in the order they came.
  const std::vector<std::string>& unknown() const { return unknown_; }

 private:
  void put(char32_t c);
  void control(unsigned char c);
  void escape(unsigned char final_byte);
  void csi(std::string_view params, char final_byte);
  void sgr(const std::vector<int>& values);
  void line_feed();
  void scroll_up(int top, int bottom, int count);
  void scroll_down(int top, int bottom, int count);
  void erase(int row, int from, int to);  // columns from..to-1, in the current background
  ModelCell blank() const;
  void note_unknown(std::string_view what);

  enum class State { text, escape, escape_charset, csi, osc, osc_escape };

  Grid grid_{};
  int row_ = 0;
  int column_ = 0;
  bool pending_wrap_ = false;
  bool insert_mode_ = false;
  int top_margin_ = 0;
  int bottom_margin_ = ROWS - 1;
  ModelCell pen_{};
  char32_t last_printed_ = U' ';
  int saved_row_ = 0;
  int saved_column_ = 0;
  ModelCell saved_pen_{};
  State state_ = State::text;
  std::string sequence_;
  char32_t utf8_value_ = 0;
  int utf8_left_ = 0;
  std::vector<std::string> unknown_;
};

// The cells that differ between two screens, as row runs.
std::vector<ChangedRun> changed_runs(const TerminalModel::Grid& before, const TerminalModel::Grid& after);

}  // namespace mivo::test
