// The line input prompt: edits one line of text in a field of fixed width.
#pragma once

#include <array>
#include <span>
#include <string>

#include "platform/keys.h"
#include "platform/terminal.h"
#include "ui/box.h"
#include "ui/colors.h"
#include "ui/help.h"
#include "ui/put_text.h"

namespace mivo {

// Keys that end the editing besides Enter and Escape.
using EndKeys = std::span<const int>;

// The end keys of every prompt outside a form.
constexpr std::array<int, 2> STANDARD_END_KEYS{KEY_ENTER, KEY_ESC};

// The widest field a prompt accepts.
constexpr int PROMPT_WIDTH_MAX = 128;

// The field's fixed size: screen cells, and buffer bytes counting the end
// mark, so the text holds at most capacity - 1 bytes; and the most cells the
// text may take.
struct PromptSize {
  int width = 1;
  int capacity = 2;
  int cells = NO_CELL_LIMIT;
};

// Everything a key can change while a line is edited. The cursor and the
// scroll offset are byte offsets, each at the start of a character position
// (a grapheme cluster) or at the end of the text.
struct PromptState {
  std::string text;
  int cursor = 0;     // the insertion point, 0 to the text's length
  int scroll = 0;     // where the first character shown in the field starts
  bool redraw = true;
  bool prefilled = true;  // no key handled yet: the text shows in `bar`
  bool done = false;
};

enum class PromptStep {
  handled,
  wants_literal,  // Ctrl+V: the next key is to be inserted as it is
};

// The state at the start: the cursor after the text, scrolled so that it
// sits in the field's last cell when the text is longer than the field.
PromptState prompt_start(std::string text, int width);

// Acts on one key; an end key is applied as an edit and then ends the editing.
PromptStep prompt_step(PromptState& state, const PromptSize& size, EndKeys end_keys, int key);

// Inserts the key that came after Ctrl+V as it came: a character's UTF-8, a
// raw byte, or for a key without a character the low byte of its code; a
// zero byte inserts nothing.
void prompt_literal(PromptState& state, const PromptSize& size, int key);

// What a prompt's keys do.
extern const HelpPage PROMPT_HELP;

// Edits `buffer` in the field that starts at `at` until Enter, Escape or an
// end key, and returns that key; the buffer holds the edited text in every
// case. The text shows in the block's `bar` until the first key, then in
// `text`. F1 shows the help (PROMPT_HELP unless it gives a page) and counts
// as no key at all. Returns -1 at once, drawing nothing and leaving the buffer alone,
// for a width outside 1..PROMPT_WIDTH_MAX or a capacity below 2. The current
// attribute is 0x07 on return.
int run_prompt(Terminal& term, Place at, PromptSize size, std::string& buffer, EndKeys end_keys,
               const ColorBlock& colors = DEFAULT_COLORS, const WidgetHelp& help = {});

}  // namespace mivo
