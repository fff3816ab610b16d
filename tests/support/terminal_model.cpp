// The screen model: control sequences and text onto a grid of cells.
#include "support/terminal_model.h"

#include <algorithm>
#include <cstdio>

namespace mivo::test {
namespace {

// Turns a stream of terminal output into a grid of styled cells. feed() runs a state machine byte
// by byte; its state, the sequence collected so far and a half-read UTF-8 character live in
// members, so a sequence may be split between two calls. Finished characters go to put() and
// finished sequences to control(), escape() or csi(), which move the cursor, edit cells or change
// the pen. The pen is the style they share: put() copies it into the cell and blank() takes its
// background. changed_runs() compares two grids by how their cells look.
constexpr unsigned char ESC = 0x1B;

// Uses the same limits as append_utf8(), so character_bytes() equals the summed sizes of the rows'
// texts without building them.
std::size_t utf8_length(char32_t c) {
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c < 0x10000) return 3;
  return 4;
}

// The lead byte carries the top bits and each byte after it six more: U+00E9 gives 0xC0 | 3 and
// 0x80 | 0x29, the bytes C3 A9.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The numbers of a parameter list; an empty one counts as 0.
std::vector<int> numbers(std::string_view params) {
  // "38;5;196" gives {38, 5, 196} and "1;;3" gives {1, 0, 3}.
  std::vector<int> out;
  int value = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      out.push_back(value);
      value = 0;
      any = false;
    }
  }
  // The last number has no semicolon after it, so it is added here; "5;" gives {5, 0}. An empty
  // string gives an empty list, which sgr() and the erase sequences read as their default.
  if (any || !params.empty()) out.push_back(value);
  return out;
}

// A zero counts as left out, so a move by 0 goes one step, as a move without a number does.
int first_or(const std::vector<int>& values, int fallback) {
  return values.empty() || values[0] == 0 ? fallback : values[0];
}

// What a cell shows: reverse video swapped out, no foreground on a blank.
struct Look {
  char32_t ch;
  int fg;
  int bg;
  unsigned attrs;
  bool operator==(const Look&) const = default;
};

// Red on blue in reverse video and blue on red without it give the same Look, so a program may
// draw either way.
Look look_of(const ModelCell& cell) {
  bool reverse = (cell.attrs & ATTR_REVERSE) != 0;
  Look l{cell.ch, reverse ? cell.bg : cell.fg, reverse ? cell.fg : cell.bg, cell.attrs & ~ATTR_REVERSE};
  // This comes after the swap, so the background of a reversed blank still counts. An underlined
  // blank keeps its foreground, because the line is drawn in it.
  if (cell.ch == U' ' && (l.attrs & ATTR_UNDERLINE) == 0) {
    l.fg = 0;
    l.attrs &= ~(ATTR_BOLD | ATTR_DIM | ATTR_BLINK);
  }
  return l;
}

}  // namespace

// same_screen() and changed_runs() both rest on this, so a redraw that only alters the foreground
// of a blank counts as no change.
bool ModelCell::operator==(const ModelCell& other) const { return look_of(*this) == look_of(other); }

ModelCell TerminalModel::blank() const {
  // Erasing fills with the current background only (back-colour erase).
  ModelCell cell;
  // In reverse video the colour seen behind the text is the pen's foreground, so that becomes the
  // background of the blank. The reverse bit itself isn't carried over, or the colours would swap
  // twice.
  cell.bg = pen_.attrs & ATTR_REVERSE ? pen_.fg : pen_.bg;
  return cell;
}

// Makes the bytes printable for a message: ESC becomes \e, and BEL becomes \x07. Bytes from 128 up
// are kept as they are; reading them as unsigned keeps them out of the c < 32 branch.
void TerminalModel::note_unknown(std::string_view what) {
  std::string shown;
  for (unsigned char c : what) {
    if (c == ESC) {
      shown += "\\e";
    } else if (c < 32 || c == 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
  }
  unknown_.push_back(shown);
}

void TerminalModel::feed(std::string_view bytes) {
  for (char byte : bytes) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the range tests below.
    auto c = static_cast<unsigned char>(byte);
    switch (state_) {
      case State::text:
        // The character is still short of continuation bytes, each of which adds six bits. For E2
        // 82 AC the value goes 0x2, 0x82, 0x20AC, and then it is put.
        if (utf8_left_ > 0) {
          if ((c & 0xC0) == 0x80) {
            utf8_value_ = (utf8_value_ << 6) | (c & 0x3F);
            if (--utf8_left_ == 0) put(utf8_value_);
            continue;
          }
          // The unfinished character is dropped, but the byte that broke it is read afresh below,
          // so an ESC there still starts a sequence.
          utf8_left_ = 0;
          note_unknown("broken UTF-8");
        }
        if (c == ESC) {
          state_ = State::escape;
          // The sequence is kept from its ESC on, so index 1 is the byte that tells its kind and
          // the parameters of a CSI start at index 2.
          sequence_.assign(1, static_cast<char>(c));
        } else if (c < 32 || c == 127) {
          control(c);
        } else if (c < 0x80) {
          put(c);
        } else if ((c & 0xE0) == 0xC0) {
          // The lead byte gives the first bits of the value and the number of bytes to wait for;
          // nothing is drawn until the last one comes.
          utf8_value_ = c & 0x1F;
          utf8_left_ = 1;
        } else if ((c & 0xF0) == 0xE0) {
          utf8_value_ = c & 0x0F;
          utf8_left_ = 2;
        } else if ((c & 0xF8) == 0xF0) {
          utf8_value_ = c & 0x07;
          utf8_left_ = 3;
        } else {
          // A continuation byte without a lead byte, or a byte from 0xF8 up, which starts no
          // character.
          note_unknown("broken UTF-8");
        }
        break;
      case State::escape:
        sequence_ += static_cast<char>(c);
        if (c == '[') {
          state_ = State::csi;
        } else if (c == ']') {
          state_ = State::osc;
        } else if (c == '(' || c == ')' || c == '*' || c == '+') {
          // A charset choice takes one more byte, the name of the set.
          state_ = State::escape_charset;
        } else {
          state_ = State::text;
          escape(c);
        }
        break;
      case State::escape_charset:
        sequence_ += static_cast<char>(c);
        state_ = State::text;
        // Only the US ASCII set is expected in G0; line drawing there would
        // change glyphs. G1 is only reached by shift-out, which is not sent.
        if (sequence_[1] == '(' && c != 'B') note_unknown(sequence_);
        break;
      case State::csi:
        sequence_ += static_cast<char>(c);
        // Parameters and intermediate bytes lie below 0x40, so the first byte in this range ends
        // the sequence.
        if (c >= 0x40 && c <= 0x7E) {
          state_ = State::text;
          // Cuts off "ESC [" and the final byte: of the eight bytes of "\e[12;40H" the five of
          // "12;40" remain. The view points into sequence_, so csi() must not change that string
          // while it uses the view.
          csi(std::string_view(sequence_).substr(2, sequence_.size() - 3), static_cast<char>(c));
        }
        break;
      case State::osc:
        // The content of an OSC, such as a window title, is dropped. It ends with BEL or with ESC
        // and a backslash.
        if (c == 7) state_ = State::text;
        else if (c == ESC) state_ = State::osc_escape;
        break;
      case State::osc_escape:
        // Whatever follows the ESC ends the string, except another ESC, which may itself be the
        // start of the end.
        state_ = c == ESC ? State::osc_escape : State::text;
        break;
    }
  }
}

void TerminalModel::put(char32_t c) {
  // The wrap put off by the last column happens now, when another character really comes. Wrapping
  // at once would scroll the screen as soon as its bottom right cell was filled.
  if (pending_wrap_) {
    pending_wrap_ = false;
    column_ = 0;
    line_feed();
  }
  auto& line = grid_[static_cast<std::size_t>(row_)];
  if (insert_mode_) {
    // Goes from the right edge inwards, so each cell is read before it is overwritten; the last
    // cell of the row falls off.
    for (int i = COLUMNS - 1; i > column_; --i) line[static_cast<std::size_t>(i)] = line[static_cast<std::size_t>(i - 1)];
  }
  ModelCell cell = pen_;
  cell.ch = c;
  line[static_cast<std::size_t>(column_)] = cell;
  // Kept for the repeat sequence, CSI b.
  last_printed_ = c;
  // The cursor stays on the last column with the wrap pending. Every cursor move in control(),
  // escape() and csi() has to clear that flag, or the next character would land one row too low.
  if (column_ == COLUMNS - 1) pending_wrap_ = true;
  else ++column_;
}

void TerminalModel::control(unsigned char c) {
  switch (c) {
    case '\r':
      column_ = 0;
      pending_wrap_ = false;
      break;
    case '\n':
    case '\v':
    case '\f':
      pending_wrap_ = false;
      line_feed();
      break;
    case '\b':
      pending_wrap_ = false;
      if (column_ > 0) --column_;
      break;
    case '\t':
      pending_wrap_ = false;
      // Tab stops lie at every eighth column: column 5 goes to 8, column 8 to 16, and column 75
      // stops at 79 instead of 80.
      column_ = std::min(COLUMNS - 1, (column_ / 8 + 1) * 8);
      break;
    // BEL, shift-out and shift-in change no cell, so they are taken without a note.
    case 7:
    case 0x0E:
    case 0x0F:
      break;
    default:
      note_unknown(std::string(1, static_cast<char>(c)));
      break;
  }
}

// Scrolls only when the cursor is on the bottom margin. Below the scroll region the cursor goes
// down to the last row and stays there. The column is left to the caller.
void TerminalModel::line_feed() {
  if (row_ == bottom_margin_) scroll_up(top_margin_, bottom_margin_, 1);
  else if (row_ < ROWS - 1) ++row_;
}

// Copies from the top down, so each row is read before it is overwritten, and blanks the row that
// becomes free. A count larger than the region leaves it all blank.
void TerminalModel::scroll_up(int top, int bottom, int count) {
  for (int n = 0; n < count; ++n) {
    for (int r = top; r < bottom; ++r) grid_[static_cast<std::size_t>(r)] = grid_[static_cast<std::size_t>(r + 1)];
    erase(bottom, 0, COLUMNS);
  }
}

// The mirror of scroll_up(): it has to copy from the bottom up, or the top row would be repeated
// through the whole region.
void TerminalModel::scroll_down(int top, int bottom, int count) {
  for (int n = 0; n < count; ++n) {
    for (int r = bottom; r > top; --r) grid_[static_cast<std::size_t>(r)] = grid_[static_cast<std::size_t>(r - 1)];
    erase(top, 0, COLUMNS);
  }
}

// Columns are clamped, so callers may pass an end past the right edge; the row is not, and must be
// on the grid.
void TerminalModel::erase(int row, int from, int to) {
  from = std::clamp(from, 0, COLUMNS);
  to = std::clamp(to, 0, COLUMNS);
  for (int c = from; c < to; ++c) grid_[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] = blank();
}

void TerminalModel::escape(unsigned char final_byte) {
  switch (final_byte) {
    case '7':
      // CSI ?1049h writes the same saved position, so a later ESC 8 returns to whichever was saved
      // last.
      saved_row_ = row_;
      saved_column_ = column_;
      saved_pen_ = pen_;
      break;
    case '8':
      row_ = saved_row_;
      column_ = saved_column_;
      pen_ = saved_pen_;
      pending_wrap_ = false;
      break;
    case '=':
    case '>':
    case 'H':
      break;
    case 'M':
      pending_wrap_ = false;
      // A line feed upwards: on the top margin the region scrolls down, elsewhere the cursor moves
      // up until row 0.
      if (row_ == top_margin_) scroll_down(top_margin_, bottom_margin_, 1);
      else if (row_ > 0) --row_;
      break;
    case 'D':
      pending_wrap_ = false;
      line_feed();
      break;
    case 'E':
      pending_wrap_ = false;
      column_ = 0;
      line_feed();
      break;
    default:
      note_unknown(sequence_);
      break;
  }
}

void TerminalModel::csi(std::string_view params, char final_byte) {
  const bool priv = !params.empty() && params.front() == '?';
  const bool bang = !params.empty() && params.front() == '!';
  std::vector<int> v = numbers(priv || bang ? params.substr(1) : params);
  // The count most sequences below use, at least 1 when left out or given as 0.
  const int n = first_or(v, 1);
  // The same rule for any position in the list, with a fallback for each.
  auto at = [&](std::size_t i, int fallback) { return i < v.size() && v[i] != 0 ? v[i] : fallback; };
  if (bang) {
    if (final_byte == 'p') {  // soft reset
      // A soft reset touches the pen, the insert mode and the margins; cells and cursor stay.
      pen_ = ModelCell{};
      insert_mode_ = false;
      top_margin_ = 0;
      bottom_margin_ = ROWS - 1;
      return;
    }
    note_unknown(sequence_);
    return;
  }
  switch (final_byte) {
    case 'H':
    case 'f':
      // Sequences count rows and columns from 1, the grid from 0: "12;40" goes to row 11, column
      // 39, and no numbers at all go to the top left. Positions off the screen end at its edge.
      row_ = std::clamp(at(0, 1) - 1, 0, ROWS - 1);
      column_ = std::clamp(at(1, 1) - 1, 0, COLUMNS - 1);
      pending_wrap_ = false;
      return;
    case 'G':
    case '`':
      column_ = std::clamp(n - 1, 0, COLUMNS - 1);
      pending_wrap_ = false;
      return;
    case 'd':
      row_ = std::clamp(n - 1, 0, ROWS - 1);
      pending_wrap_ = false;
      return;
    case 'A':
      row_ = std::max(row_ - n, 0);
      pending_wrap_ = false;
      return;
    case 'B':
      row_ = std::min(row_ + n, ROWS - 1);
      pending_wrap_ = false;
      return;
    case 'C':
      column_ = std::min(column_ + n, COLUMNS - 1);
      pending_wrap_ = false;
      return;
    case 'D':
      column_ = std::max(column_ - n, 0);
      pending_wrap_ = false;
      return;
    case 'X':
      erase(row_, column_, column_ + n);
      return;
    case 'b':
      // Goes through put(), so the repeats take the current pen and wrap and scroll like typed
      // text.
      for (int i = 0; i < n; ++i) put(last_printed_);
      return;
    case 'K': {
      // Reads v[0] and not n, since 0 is a mode of its own here and n would turn it into 1.
      int mode = v.empty() ? 0 : v[0];
      if (mode == 0) erase(row_, column_, COLUMNS);
      else if (mode == 1) erase(row_, 0, column_ + 1);
      else erase(row_, 0, COLUMNS);
      return;
    }
    case 'J': {
      int mode = v.empty() ? 0 : v[0];
      if (mode == 0) {
        erase(row_, column_, COLUMNS);
        for (int r = row_ + 1; r < ROWS; ++r) erase(r, 0, COLUMNS);
      } else if (mode == 1) {
        // The rows above go whole; in the cursor's row the end is exclusive, so column_ + 1
        // includes the cell under the cursor.
        for (int r = 0; r < row_; ++r) erase(r, 0, COLUMNS);
        erase(row_, 0, column_ + 1);
      } else {
        for (int r = 0; r < ROWS; ++r) erase(r, 0, COLUMNS);
      }
      return;
    }
    case '@': {
      auto& line = grid_[static_cast<std::size_t>(row_)];
      // Goes from the right so that sources are read before they are overwritten. With the cursor
      // in column 10 and n = 3, cell 13 takes cell 10, and cells 10 to 12 become blank.
      for (int i = COLUMNS - 1; i >= column_; --i) {
        line[static_cast<std::size_t>(i)] = i - n >= column_ ? line[static_cast<std::size_t>(i - n)] : blank();
      }
      return;
    }
    case 'P': {
      auto& line = grid_[static_cast<std::size_t>(row_)];
      // Goes from the left for the same reason; the last n cells have no source and become blank.
      for (int i = column_; i < COLUMNS; ++i) {
        line[static_cast<std::size_t>(i)] = i + n < COLUMNS ? line[static_cast<std::size_t>(i + n)] : blank();
      }
      return;
    }
    case 'L':
      // Inserting lines is scrolling down a region that starts at the cursor's row, so rows above
      // it stay. Outside the margins nothing happens.
      if (row_ >= top_margin_ && row_ <= bottom_margin_) scroll_down(row_, bottom_margin_, n);
      return;
    case 'M':
      if (row_ >= top_margin_ && row_ <= bottom_margin_) scroll_up(row_, bottom_margin_, n);
      return;
    case 'S':
      scroll_up(top_margin_, bottom_margin_, n);
      return;
    case 'T':
      scroll_down(top_margin_, bottom_margin_, n);
      return;
    case 'r':
      // "5;20" gives rows 4 to 19, and no numbers give the whole screen. The bottom is clamped to
      // no less than the top, which the scroll loops rely on.
      top_margin_ = std::clamp(at(0, 1) - 1, 0, ROWS - 1);
      bottom_margin_ = std::clamp(at(1, ROWS) - 1, top_margin_, ROWS - 1);
      row_ = 0;
      column_ = 0;
      pending_wrap_ = false;
      return;
    case 'm':
      sgr(v);
      return;
    case 'h':
    case 'l': {
      bool on = final_byte == 'h';
      // One sequence may set several modes, so each is judged by itself.
      for (int mode : v) {
        if (!priv && mode == 4) {
          insert_mode_ = on;
        } else if (!priv && mode == 34) {
          // the cursor's shape on some terminals
        } else if (priv && mode == 1049) {
          if (on) {
            // Entering the alternate screen saves the cursor's position and starts with an empty
            // grid.
            saved_row_ = row_;
            saved_column_ = column_;
            for (int r = 0; r < ROWS; ++r) erase(r, 0, COLUMNS);
          }
        } else if (priv && (mode == 1 || mode == 3 || mode == 4 || mode == 7 || mode == 12 || mode == 25 ||
                            mode == 1034)) {
          // keypad, column mode, smooth scroll, wrap, blinking and visible cursor, meta key: no cells change
        } else {
          note_unknown(sequence_);
        }
      }
      return;
    }
    case 't':
      return;  // window operations
    default:
      note_unknown(sequence_);
      return;
  }
}

void TerminalModel::sgr(const std::vector<int>& values) {
  // "\e[m" without numbers means the same as "\e[0m".
  if (values.empty()) {
    pen_ = ModelCell{};
    return;
  }
  // Loops by index because an indexed colour takes three values: "1;38;5;208" sets bold, then
  // foreground 208.
  for (std::size_t i = 0; i < values.size(); ++i) {
    int p = values[i];
    if (p == 0) {
      pen_ = ModelCell{};
    } else if (p == 1) {
      pen_.attrs |= ATTR_BOLD;
    } else if (p == 2) {
      pen_.attrs |= ATTR_DIM;
    } else if (p == 4) {
      pen_.attrs |= ATTR_UNDERLINE;
    } else if (p == 5) {
      pen_.attrs |= ATTR_BLINK;
    } else if (p == 7) {
      pen_.attrs |= ATTR_REVERSE;
    } else if (p == 8) {
      pen_.attrs |= ATTR_INVISIBLE;
    } else if (p == 22) {
      // Bold and dim share this one code for off.
      pen_.attrs &= ~(ATTR_BOLD | ATTR_DIM);
    } else if (p == 24) {
      pen_.attrs &= ~ATTR_UNDERLINE;
    } else if (p == 25) {
      pen_.attrs &= ~ATTR_BLINK;
    } else if (p == 27) {
      pen_.attrs &= ~ATTR_REVERSE;
    } else if (p == 28) {
      pen_.attrs &= ~ATTR_INVISIBLE;
    } else if (p >= 30 && p <= 37) {
      pen_.fg = p - 30;
    } else if (p == 39) {
      pen_.fg = -1;
    } else if (p >= 40 && p <= 47) {
      pen_.bg = p - 40;
    } else if (p == 49) {
      pen_.bg = -1;
    } else if (p >= 90 && p <= 97) {
      // The bright colours follow the first eight, so code 91 gives 9, the same cell colour as
      // 38;5;9.
      pen_.fg = p - 90 + 8;
    } else if (p >= 100 && p <= 107) {
      pen_.bg = p - 100 + 8;
    } else if ((p == 38 || p == 48) && i + 2 < values.size() && values[i + 1] == 5) {
      (p == 38 ? pen_.fg : pen_.bg) = values[i + 2];
      // Steps over the 5 and the colour number, which would otherwise be read as codes of their
      // own, the 5 as blink.
      i += 2;
    } else {
      note_unknown(sequence_);
    }
  }
}

// r must be from 0 to ROWS - 1. Blanks at the end of the row are kept.
std::string TerminalModel::row_text(int r) const {
  std::string out;
  for (const ModelCell& cell : grid_[static_cast<std::size_t>(r)]) append_utf8(out, cell.ch);
  return out;
}

std::string TerminalModel::text() const {
  std::string out;
  // The bar marks the right edge, so blanks at the end of a row can be seen in a message.
  for (int r = 0; r < ROWS; ++r) out += row_text(r) + "|\n";
  return out;
}

std::size_t TerminalModel::character_bytes() const {
  std::size_t total = 0;
  for (const auto& line : grid_) {
    for (const ModelCell& cell : line) total += utf8_length(cell.ch);
  }
  return total;
}

std::vector<ChangedRun> changed_runs(const TerminalModel::Grid& before, const TerminalModel::Grid& after) {
  std::vector<ChangedRun> runs;
  for (int r = 0; r < TerminalModel::ROWS; ++r) {
    int start = -1;
    // Goes one step past the last column, where differs is false, so a run that reaches the right
    // edge is closed too. Changes in columns 77 to 79 give a run at column 77 of length 3.
    for (int c = 0; c <= TerminalModel::COLUMNS; ++c) {
      bool differs = c < TerminalModel::COLUMNS &&
                     !(before[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] ==
                       after[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
      if (differs && start < 0) start = c;
      if (!differs && start >= 0) {
        runs.push_back({r, start, c - start});
        start = -1;
      }
    }
  }
  return runs;
}

}  // namespace mivo::test
