// The line input prompt's keys and drawing.
#include "ui/prompt.h"

#include <algorithm>
#include <string_view>

#include "platform/screen_char.h"
#include "text/characters.h"
#include "text/text_cells.h"
#include "ui/put_text.h"

namespace mivo {
namespace {

constexpr std::string_view PROMPT_HELP_LINES[] = {
    "Left, Ctrl+P\tthe cursor one character left",
    "Right, Ctrl+N\tone character right",
    "Home, Ctrl+A\tto the start of the text",
    "End, Ctrl+E\tto its end",
    "Backspace\tdelete the character before the cursor",
    "Del, Ctrl+D\tdelete the character at the cursor",
    "Ctrl+U\tdelete the whole text",
    "Ctrl+V\ttype the next key as it is",
    "Enter\taccept the text",
    "Esc\tcancel",
    "F1\tthis help; Esc closes it",
    "The first key that types replaces a highlighted text.",
};

// The prompt's positions are byte offsets into the text, always at the start
// of a character position (a grapheme cluster: a character with the marks
// that join it, an emoji sequence), so the cursor moves and deletes whole
// clusters, and every width is in cells.

int length_of(const PromptState& s) { return static_cast<int>(s.text.size()); }

std::size_t to_index(int offset) { return static_cast<std::size_t>(offset); }

// The cells the text takes from byte `from` to byte `to`.
int cells_between(const PromptState& s, int from, int to) {
  return text_width(std::string_view(s.text).substr(to_index(from), to_index(to - from)));
}

// The start of the character position after, or before, the one at `offset`.
int next_position(const PromptState& s, int offset) {
  return offset + static_cast<int>(cell_at(s.text, to_index(offset)).bytes);
}
int previous_position(const PromptState& s, int offset) {
  return static_cast<int>(cell_start(s.text, to_index(offset - 1)));
}

// Moves the scroll offset on until the cursor stands inside the field.
bool scroll_to_cursor(PromptState& s, int width) {
  int cells = cells_between(s, s.scroll, s.cursor);
  bool moved = false;
  while (s.scroll < s.cursor && cells >= width) {
    const TextCell skipped = cell_at(s.text, to_index(s.scroll));
    cells -= skipped.width;
    s.scroll += static_cast<int>(skipped.bytes);
    moved = true;
  }
  return moved;
}

// The scroll offset that puts a cursor at the end of the text in the field's last cell.
int end_scroll(const PromptState& s, int width) {
  PromptState end = s;
  end.cursor = length_of(s);
  end.scroll = 0;
  scroll_to_cursor(end, width);
  return end.scroll;
}

// After an edit joined what was two positions into one (a byte typed or
// left before what completes a character, a mark, a joiner and an emoji, a
// flag's second half), the cursor goes to the end of that position and the
// scroll offset to its start.
void keep_on_positions(PromptState& s) {
  const int cursor_start = static_cast<int>(cell_start(s.text, to_index(s.cursor)));
  if (cursor_start != s.cursor) s.cursor = next_position(s, cursor_start);
  s.scroll = static_cast<int>(cell_start(s.text, to_index(s.scroll)));
}

// The bytes a typed key stands for: a character's UTF-8, a raw byte as it
// came; nothing for a key that is neither.
std::string typed_bytes(int key) {
  if (is_raw_byte(key)) return std::string(1, static_cast<char>(key - RAW_BYTE_KEYS));
  if (is_character(key)) return encode_utf8(static_cast<char32_t>(key));
  return {};
}

void insert_text(PromptState& s, const PromptSize& size, std::string_view bytes) {
  if (bytes.empty() || length_of(s) + static_cast<int>(bytes.size()) > size.capacity - 1) return;
  // What is typed can join what stands beside it, so the cells are those of the text it makes.
  std::string text = s.text;
  text.insert(to_index(s.cursor), bytes);
  if (text_width(text) > size.cells) return;
  s.text = std::move(text);
  s.cursor += static_cast<int>(bytes.size());
  keep_on_positions(s);
  scroll_to_cursor(s, size.width);
  s.redraw = true;
}

void move_left(PromptState& s) {
  if (s.cursor == 0) return;
  s.cursor = previous_position(s, s.cursor);
  if (s.cursor < s.scroll) {
    s.scroll = s.cursor;
    s.redraw = true;
  }
}

void move_right(PromptState& s, int width) {
  if (s.cursor >= length_of(s)) return;
  s.cursor = next_position(s, s.cursor);
  if (scroll_to_cursor(s, width)) s.redraw = true;
}

void delete_at_cursor(PromptState& s) {
  if (s.cursor >= length_of(s)) return;
  s.text.erase(to_index(s.cursor), to_index(next_position(s, s.cursor) - s.cursor));
  keep_on_positions(s);
  s.redraw = true;
}

void delete_before_cursor(PromptState& s) {
  if (s.cursor == 0) return;
  const int end = s.cursor;
  s.cursor = previous_position(s, s.cursor);
  if (s.cursor < s.scroll) s.scroll = s.cursor;
  s.text.erase(to_index(s.cursor), to_index(end - s.cursor));
  keep_on_positions(s);
  s.redraw = true;
}

void empty_text(PromptState& s) {
  s.text.clear();
  s.cursor = 0;
  s.scroll = 0;
  s.redraw = true;
}

void go_home(PromptState& s) {
  s.cursor = 0;
  if (s.scroll != 0) s.redraw = true;
  s.scroll = 0;
}

void go_end(PromptState& s, int width) {
  s.cursor = length_of(s);
  const int scroll = end_scroll(s, width);
  if (scroll != s.scroll) s.redraw = true;
  s.scroll = scroll;
}

// A key that types text: a character that is no control character, or a raw byte.
bool types_text(int key) {
  return is_raw_byte(key) || (is_character(key) && !is_control_character(static_cast<char32_t>(key)));
}

// Applies the key by the editing table; the caller handles the first-key rule.
PromptStep edit(PromptState& s, const PromptSize& size, int key) {
  switch (key) {
    case KEY_LEFT: case CTRL_P: move_left(s); break;
    case KEY_RIGHT: case CTRL_N: move_right(s, size.width); break;
    case KEY_DEL: case CTRL_D: delete_at_cursor(s); break;
    case KEY_BACKSPACE: delete_before_cursor(s); break;
    case CTRL_U: empty_text(s); break;
    case KEY_HOME: case CTRL_A: go_home(s); break;
    case KEY_END: case CTRL_E: go_end(s, size.width); break;
    case KEY_ESC: case KEY_ENTER: s.done = true; break;
    default: {
      if (!types_text(key) && key != CTRL_V) break;
      // The first printable key replaces a pre-filled text.
      if (s.prefilled) {
        s.text.clear();
        s.cursor = 0;
        s.scroll = 0;
      }
      if (key == CTRL_V) return PromptStep::wants_literal;
      insert_text(s, size, typed_bytes(key));
    }
  }
  return PromptStep::handled;
}

// The text as the field shows it: a control character (below 32, and DEL)
// as "?", in every locale; the buffer keeps the real byte. Each is a byte
// of one cell, as "?" is, so the positions stay where they were.
std::string shown_text(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x80 && is_control_character(static_cast<unsigned char>(c))) c = '?';
  }
  return shown;
}

// The field as the user sees it: exactly `width` cells from the scroll offset.
void draw_field(Terminal& term, Place at, int width, const ColorBlock& colors, const PromptState& s) {
  term.set_attribute(s.prefilled ? colors.bar : colors.text);
  put_padded(term, at.column, at.row, shown_text(std::string_view(s.text).substr(to_index(s.scroll))), width);
}

}  // namespace

const HelpPage PROMPT_HELP{"Help: typing a text", PROMPT_HELP_LINES};

PromptState prompt_start(std::string text, int width) {
  PromptState s;
  s.text = std::move(text);
  s.cursor = length_of(s);
  s.scroll = end_scroll(s, width);
  return s;
}

PromptStep prompt_step(PromptState& state, const PromptSize& size, EndKeys end_keys, int key) {
  if (std::find(end_keys.begin(), end_keys.end(), key) != end_keys.end()) state.done = true;
  const PromptStep step = edit(state, size, key);
  if (state.prefilled) {
    state.prefilled = false;
    state.redraw = true;
  }
  return step;
}

void prompt_literal(PromptState& state, const PromptSize& size, int key) {
  // A key without a character gives the low byte of its code; a zero byte
  // would end the text where it is stored, so it is not inserted.
  std::string bytes = typed_bytes(key);
  if (bytes.empty()) bytes = std::string(1, static_cast<char>(key & 0xFF));
  if (bytes != std::string_view("\0", 1)) insert_text(state, size, bytes);
}

int run_prompt(Terminal& term, Place at, PromptSize size, std::string& buffer, EndKeys end_keys,
               const ColorBlock& colors, const WidgetHelp& help) {
  if (size.width < 1 || size.width > PROMPT_WIDTH_MAX || size.capacity < 2) return -1;
  PromptState state = prompt_start(buffer, size.width);
  int last_key = 0;
  for (;;) {
    if (state.redraw || state.done) {
      draw_field(term, at, size.width, colors, state);
      state.redraw = false;
    }
    if (state.done) break;
    term.move(at.column + cells_between(state, state.scroll, state.cursor), at.row);
    last_key = term.read_key();
    if (last_key == KEY_F1 && help.available()) {
      help.show(PROMPT_HELP);
      continue;
    }
    if (prompt_step(state, size, end_keys, last_key) == PromptStep::wants_literal) {
      prompt_literal(state, size, term.read_key());
    }
  }
  buffer = std::move(state.text);
  term.set_attribute(0x07);
  return last_key;
}

}  // namespace mivo
