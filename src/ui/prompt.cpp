// The line input prompt's keys and drawing.
#include "ui/prompt.h"

#include <algorithm>
#include <cstdint>

#include "platform/cp437.h"
#include "ui/screen.h"

namespace mivo {
namespace {

int length_of(const PromptState& s) { return static_cast<int>(s.text.size()); }

// The scroll offset that puts a cursor at the end of the text in the field's last cell.
int end_scroll(int length, int width) { return std::max(0, length - width + 1); }

void insert_char(PromptState& s, const PromptSize& size, char c) {
  if (length_of(s) >= size.capacity - 1) return;
  s.text.insert(s.text.begin() + s.cursor, c);
  ++s.cursor;
  if (s.cursor - s.scroll >= size.width) ++s.scroll;
  s.redraw = true;
}

void move_left(PromptState& s) {
  if (s.cursor == 0) return;
  --s.cursor;
  if (s.cursor < s.scroll) {
    s.scroll = s.cursor;
    s.redraw = true;
  }
}

void move_right(PromptState& s, int width) {
  if (s.cursor >= length_of(s)) return;
  ++s.cursor;
  if (s.cursor - s.scroll >= width) {
    ++s.scroll;
    s.redraw = true;
  }
}

void delete_at_cursor(PromptState& s) {
  if (s.cursor >= length_of(s)) return;
  s.text.erase(static_cast<std::size_t>(s.cursor), 1);
  s.redraw = true;
}

void delete_before_cursor(PromptState& s) {
  if (s.cursor == 0) return;
  --s.cursor;
  if (s.cursor < s.scroll) s.scroll = s.cursor;
  s.text.erase(static_cast<std::size_t>(s.cursor), 1);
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
  const int scroll = end_scroll(length_of(s), width);
  if (scroll != s.scroll) s.redraw = true;
  s.scroll = scroll;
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
      const bool printable = key >= 32 && key <= 255;
      if (!printable && key != CTRL_V) break;
      // The first printable key replaces a pre-filled text.
      if (s.prefilled) {
        s.text.clear();
        s.cursor = 0;
        s.scroll = 0;
      }
      if (key == CTRL_V) return PromptStep::wants_literal;
      insert_char(s, size, static_cast<char>(key));
    }
  }
  return PromptStep::handled;
}

// The field as the user sees it: exactly `width` cells from the scroll offset,
// with bytes outside 32..126 shown as "?".
void draw_field(Terminal& term, Place at, int width, const ColorBlock& colors, const PromptState& s) {
  std::string cells(static_cast<std::size_t>(width), ' ');
  for (int i = 0; i < width && s.scroll + i < length_of(s); ++i) {
    const auto c = static_cast<std::uint8_t>(s.text[static_cast<std::size_t>(s.scroll + i)]);
    cells[static_cast<std::size_t>(i)] = ascii_shown(c);
  }
  term.set_attribute(s.prefilled ? colors.bar : colors.text);
  put_clipped(term, at.column, at.row, cells);
}

}  // namespace

PromptState prompt_start(std::string text, int width) {
  PromptState s;
  s.cursor = static_cast<int>(text.size());
  s.scroll = end_scroll(s.cursor, width);
  s.text = std::move(text);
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
  // A zero byte would end the text where it is stored; it is not inserted.
  const auto byte = static_cast<char>(key & 0xFF);
  if (byte != '\0') insert_char(state, size, byte);
}

int run_prompt(Terminal& term, Place at, PromptSize size, std::string& buffer, EndKeys end_keys,
               const ColorBlock& colors) {
  if (size.width < 1 || size.width > PROMPT_WIDTH_MAX || size.capacity < 2) return -1;
  PromptState state = prompt_start(buffer, size.width);
  int last_key = 0;
  for (;;) {
    if (state.redraw || state.done) {
      draw_field(term, at, size.width, colors, state);
      state.redraw = false;
    }
    if (state.done) break;
    term.move(at.column + state.cursor - state.scroll, at.row);
    last_key = term.read_key();
    if (prompt_step(state, size, end_keys, last_key) == PromptStep::wants_literal) {
      prompt_literal(state, size, term.read_key());
    }
  }
  buffer = std::move(state.text);
  term.set_attribute(0x07);
  return last_key;
}

}  // namespace mivo
