// Tests for the line input prompt.
#include "ui/prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "support/memory_terminal.h"

namespace mivo {
namespace {

// The five values all differ, so a field painted from the wrong member of the block cannot pass
// for the right one. The prompt tests expect only text and bar inside the field.
constexpr ColorBlock COLOURS{.base = 0x11, .frame = 0x22, .text = 0x70, .item = 0x33, .bar = 0x6F};
// 0x07 is what a fresh MemoryTerminal holds, so a dot marks a cell the prompt has not painted.
const std::vector<std::pair<std::uint8_t, char>> LEGEND{{0x07, '.'}, {0x70, 't'}, {0x6F, 'B'}};

// The 40 characters "0123456789" four times over, "a" to "d" marking each round.
const std::string FORTY = "a123456789b123456789c123456789d123456789";

// The field's cells at (10, 5) with one cell either side.
std::string field_text(const MemoryTerminal& term, int width) { return term.text({5, 5, 9, 10 + width}); }

// The pre-filled state lasts until the first key, and the bar colour covers the whole width of the
// field, not only the ten characters.
TEST(PromptTest, PrefilledTextShowsInTheBarColourWithTheCursorAfterIt) {
  MemoryTerminal term;
  std::string buffer = "abcdefghij";
  // No key is given: the field is seen as it waits for the first one.
  EXPECT_THROW(run_prompt(term, {10, 5}, {30, 80}, buffer, STANDARD_END_KEYS, COLOURS), std::runtime_error);
  // Both column bounds are inclusive, so the expected text has one untouched cell, then the 30 of
  // the field, then one more untouched cell.
  EXPECT_EQ(field_text(term, 30), " abcdefghij                     |\n");
  EXPECT_EQ(term.attrs({5, 5, 9, 40}, LEGEND), ".BBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.|\n");
  EXPECT_EQ(term.cursor_column(), 20);  // the 11th cell of the field
  EXPECT_EQ(term.cursor_row(), 5);
  EXPECT_EQ(term.offscreen_writes(), 0);
}

TEST(PromptTest, EnterFirstKeepsTheTextAndRedrawsItInTheTextColour) {
  MemoryTerminal term;
  std::string buffer = "abcdefghij";
  // A value that is neither in COLOURS nor the default, so that the check for 0x07 at the end
  // shows that run_prompt sets the attribute itself and does not bring back the one it found.
  term.set_attribute(0x4E);
  term.push_keys("<Enter>");
  EXPECT_EQ(run_prompt(term, {10, 5}, {30, 80}, buffer, STANDARD_END_KEYS, COLOURS), KEY_ENTER);
  EXPECT_EQ(buffer, "abcdefghij");
  EXPECT_EQ(field_text(term, 30), " abcdefghij                     |\n");
  EXPECT_EQ(term.attrs({5, 5, 9, 40}, LEGEND), ".tttttttttttttttttttttttttttttt.|\n");
  EXPECT_EQ(term.attribute(), 0x07);
}

// PgUp edits nothing and moves nothing, yet it ends the pre-filled state like the others. The
// field is repainted in the text colour over its full width, and a printable key after that
// inserts instead of replacing.
TEST(PromptTest, AnyFirstKeyEndsThePrefilledColour) {
  for (const char* keys : {"<Left>", "<PgUp>", "<Home>", "x"}) {
    MemoryTerminal term;
    std::string buffer = "abc";
    term.push_keys(keys);
    EXPECT_THROW(run_prompt(term, {10, 5}, {6, 80}, buffer, STANDARD_END_KEYS, COLOURS), std::runtime_error);
    EXPECT_EQ(term.attrs({5, 5, 9, 16}, LEGEND), ".tttttt.|\n") << keys;
  }
}

TEST(PromptTest, KeysEditTheText) {
  struct Case {
    std::string initial;
    // Passed as the second member of the prompt's size. The limit is capacity - 1 bytes, which
    // equals characters only for ASCII text; the case of two accented letters further down shows
    // the difference.
    int capacity;
    const char* keys;
    int result;
    std::string edited;
  };
  // Ctrl+V counts as typing, so as a first key it drops the pre-filled text, even when the key
  // after it adds nothing, as <Unknown> does. A quoted <Left> gives "K", the low byte 0x4B of its
  // code. An initial text over the limit refuses new characters until enough are deleted: with
  // capacity 4, "abcdef" takes four Backspaces to reach "ab", then accepts x and refuses y.
  const Case cases[] = {
      // The first printable key replaces the pre-filled text; a cursor key keeps it.
      {"abcdefghij", 80, "x<Enter>", KEY_ENTER, "x"},
      {"abcdefghij", 80, "<Left>x<Enter>", KEY_ENTER, "abcdefghixj"},
      {"abcdefghij", 80, "<PgUp>x<Enter>", KEY_ENTER, "abcdefghijx"},
      {"abcdefghij", 80, "<C-b>x<Enter>", KEY_ENTER, "abcdefghijx"},
      {"abcdefghij", 80, "<Tab>x<Enter>", KEY_ENTER, "abcdefghijx"},
      // Cursor keys and their control twins.
      {"abcdefghij", 80, "<C-p>-<Enter>", KEY_ENTER, "abcdefghi-j"},
      {"abcdefghij", 80, "<Home>-<Enter>", KEY_ENTER, "-abcdefghij"},
      {"abcdefghij", 80, "<C-a>-<Enter>", KEY_ENTER, "-abcdefghij"},
      {"abcdefghij", 80, "<Home><Right><Right>-<Enter>", KEY_ENTER, "ab-cdefghij"},
      {"abcdefghij", 80, "<Home><C-n>-<Enter>", KEY_ENTER, "a-bcdefghij"},
      {"abcdefghij", 80, "<Right>-<Enter>", KEY_ENTER, "abcdefghij-"},
      {"abcdefghij", 80, "<Home><End>-<Enter>", KEY_ENTER, "abcdefghij-"},
      {"abcdefghij", 80, "<Home><C-e>-<Enter>", KEY_ENTER, "abcdefghij-"},
      {"abcdefghij", 80, "<Home><Left>-<Enter>", KEY_ENTER, "-abcdefghij"},
      // Deleting.
      {"abcdefghij", 80, "<BS><Enter>", KEY_ENTER, "abcdefghi"},
      {"abcdefghij", 80, "<Left><Left><BS><Enter>", KEY_ENTER, "abcdefgij"},
      {"abcdefghij", 80, "<Home><BS><Enter>", KEY_ENTER, "abcdefghij"},
      {"abcdefghij", 80, "<Home><Del><Enter>", KEY_ENTER, "bcdefghij"},
      {"abcdefghij", 80, "<Left><C-d><Enter>", KEY_ENTER, "abcdefghi"},
      {"abcdefghij", 80, "<Del><Enter>", KEY_ENTER, "abcdefghij"},
      {"abcdefghij", 80, "<C-u>xy<Enter>", KEY_ENTER, "xy"},
      // Escape returns its code and leaves the edited text.
      {"abcdefghij", 80, "<Esc>", KEY_ESC, "abcdefghij"},
      {"abcdefghij", 80, "<BS><BS>x<Esc>", KEY_ESC, "abcdefghx"},
      // Characters are stored as UTF-8, raw bytes as they came; Ctrl+V
      // takes the next key as it comes, the low byte of a key without a character.
      {"", 80, "<0xE9><0xFF><0x65E5><Enter>", KEY_ENTER, "\xC3\xA9\xC3\xBF\xE6\x97\xA5"},
      {"", 80, "<raw-0xE9><raw-0xFF><Enter>", KEY_ENTER, "\xE9\xFF"},
      {"", 80, "a<0x85><0x9F>b<Enter>", KEY_ENTER, "ab"},  // C1 controls type nothing
      {"", 80, "<C-v><0x20AC><C-v><raw-0x80><Enter>", KEY_ENTER, "\xE2\x82\xAC\x80"},
      {"abc", 80, "<C-v><C-a><Enter>", KEY_ENTER, "\x01"},
      {"abc", 80, "<Left><C-v><Esc><Enter>", KEY_ENTER, "ab\x1b" "c"},
      {"", 80, "<C-v><Left><Enter>", KEY_ENTER, "K"},
      {"", 80, "<C-v><Enter><Enter>", KEY_ENTER, "\r"},
      {"abc", 80, "<C-v><Unknown><Enter>", KEY_ENTER, ""},
      // At most capacity - 1 characters; a longer initial text is not cut.
      {"", 4, "abcde<Enter>", KEY_ENTER, "abc"},
      {"", 4, "abc<C-v><C-a><Enter>", KEY_ENTER, "abc"},
      {"abcdef", 4, "<Left>x<Enter>", KEY_ENTER, "abcdef"},
      {"abcdef", 4, "<BS><BS><BS><BS>xy<Enter>", KEY_ENTER, "abx"},
  };
  for (const Case& c : cases) {
    MemoryTerminal term;
    // run_prompt edits the string in place, so each case works on a copy of its own.
    std::string buffer = c.initial;
    term.push_keys(c.keys);
    EXPECT_EQ(run_prompt(term, {10, 5}, {30, c.capacity}, buffer, STANDARD_END_KEYS, COLOURS), c.result)
        << c.initial << " " << c.keys;
    EXPECT_EQ(buffer, c.edited) << c.initial << " " << c.keys;
    // A prompt that ended too early would leave keys unread. One that ended too late would run out
    // of keys, and the terminal would throw.
    EXPECT_EQ(term.keys_left(), 0u) << c.initial << " " << c.keys;
    EXPECT_EQ(term.offscreen_writes(), 0) << c.initial << " " << c.keys;
  }
}

// One place of the capacity is never filled. Of the 31 characters typed the last, "4", is refused
// without ending the prompt, and the Enter after it still works. The field is wider than the text,
// so the limit comes from the capacity and not from the 40 cells.
TEST(PromptTest, CapacityThirtyOneHoldsThirtyCharacters) {
  MemoryTerminal term;
  std::string buffer;
  const std::string typed = "abcdefghijklmnopqrstuvwxyz01234";  // 31 characters
  term.push_keys(typed + "<Enter>");
  EXPECT_EQ(run_prompt(term, {10, 5}, {40, 31}, buffer, STANDARD_END_KEYS, COLOURS), KEY_ENTER);
  EXPECT_EQ(buffer, typed.substr(0, 30));
  EXPECT_EQ(field_text(term, 40), " abcdefghijklmnopqrstuvwxyz0123           |\n");
}

// A control character shows as "?" and is kept; a byte above 127 shows by
// the text rule, as its PC glyph where it is not UTF-8.
TEST(PromptTest, ControlCharactersShowAsQuestionMarksAndAreKept) {
  MemoryTerminal term;
  std::string buffer = "a";
  // The first Ctrl+V replaces the pre-filled "a". The Tab needs its own Ctrl+V, since a plain Tab
  // inserts nothing.
  term.push_keys("<C-v><C-a><C-v><Tab><Enter>");
  EXPECT_EQ(run_prompt(term, {10, 5}, {6, 80}, buffer, STANDARD_END_KEYS, COLOURS), KEY_ENTER);
  EXPECT_EQ(buffer, "\x01\t");
  EXPECT_EQ(field_text(term, 6), " ??     |\n");

  MemoryTerminal shown;
  // The literal is split after \x01 because a hex escape takes every hex digit that follows, and
  // the "b" would become part of it. The last two bytes are valid UTF-8 for the control U+0085,
  // yet they show as two PC glyphs, one for each byte, while 0x7F and 0x1B show as "?".
  std::string mixed = "a\x01" "b\xE9~\x7F\x1B\xC2\x85";
  shown.push_keys("<Enter>");
  run_prompt(shown, {10, 5}, {10, 80}, mixed, STANDARD_END_KEYS, COLOURS);
  EXPECT_EQ(mixed, "a\x01" "b\xE9~\x7F\x1B\xC2\x85");
  EXPECT_EQ(field_text(shown, 10), " a?b\u0398~??\u252C\u00E0  |\n");
}

// What the field shows and where the cursor is while the prompt waits for its next key.
TEST(PromptTest, TheViewScrollsToKeepTheCursorInTheField) {
  struct Case {
    std::string initial;
    int width;
    std::string keys;
    std::string field;  // the field's cells with one cell either side
    int cursor;         // screen column of the cursor
  };
  // From the first character, 30 steps put the cursor one cell past a field of 30. The view then
  // scrolls by one, just enough to hold the cursor in the last cell, screen column 39.
  std::string thirty_rights;
  for (int i = 0; i < 30; ++i) thirty_rights += "<Right>";
  // A cursor after the text needs a cell of its own, so the view starts at length - width + 1: 8 -
  // 5 + 1 = 4 for "abcdefgh" in 5 cells, which shows "efgh" and a blank. Four steps left reach the
  // first cell without scrolling, and the fifth moves the view to "defgh". Backspace at that first
  // cell removes the hidden "d", and the view follows the cursor back by one.
  const Case cases[] = {
      // 40 characters in 30 cells: characters 12 to 40 and a blank under the cursor.
      {FORTY, 30, "", " 123456789c123456789d123456789  |", 39},
      {FORTY, 30, "<Left>", " 123456789c123456789d123456789  |", 38},
      {FORTY, 30, "<Home>", " a123456789b123456789c123456789 |", 10},
      {FORTY, 30, "<Home><End>", " 123456789c123456789d123456789  |", 39},
      {FORTY, 30, "<Home>" + thirty_rights, " 123456789b123456789c123456789d |", 39},
      {"", 5, "abcde", " bcde  |", 14},
      {"", 5, "abcdefg", " defg  |", 14},
      {"abcdefgh", 5, "", " efgh  |", 14},
      {"abcdefgh", 5, "<Left><Left><Left><Left>", " efgh  |", 10},
      {"abcdefgh", 5, "<Left><Left><Left><Left><Left>", " defgh |", 10},
      {"abcdefgh", 5, "<Left><Left><Left><Left><BS>", " efgh  |", 10},
      {"abcdefgh", 5, "<C-u>", "       |", 10},
      {"abcdefgh", 5, "<Home><Del><Del><Del><Del><Del><Del><Del>", " h     |", 10},
  };
  for (const Case& c : cases) {
    MemoryTerminal term;
    std::string buffer = c.initial;
    term.push_keys(c.keys);
    // The exception comes when the prompt asks for a key after the last one given, so the screen
    // is checked in the state a user would see while it waits.
    EXPECT_THROW(run_prompt(term, {10, 5}, {c.width, 80}, buffer, STANDARD_END_KEYS, COLOURS), std::runtime_error)
        << c.initial << " " << c.keys;
    EXPECT_EQ(field_text(term, c.width), c.field + "\n") << c.initial << " " << c.keys;
    EXPECT_EQ(term.cursor_column(), c.cursor) << c.initial << " " << c.keys;
    EXPECT_EQ(term.cursor_row(), 5) << c.initial << " " << c.keys;
  }
}

// Which keys redraw the field once the first key has been handled.
TEST(PromptTest, CursorKeysRedrawOnlyWhenTheViewMoves) {
  struct Case {
    std::string text;
    int key;
    bool redraw;
    int cursor;
    int scroll;
  };
  const Case cases[] = {
      {"abc", KEY_HOME, false, 0, 0},   // unscrolled: only the cursor moves
      {FORTY, KEY_HOME, true, 0, 0},    // scrolled: shown again from the first character
      {"abc", KEY_END, false, 3, 0},
      {FORTY, KEY_END, false, 40, 11},
      {FORTY, KEY_LEFT, false, 39, 11},
      {"abc", KEY_RIGHT, false, 3, 0},  // already at the end
      {"abc", CTRL_B, false, 3, 0},
  };
  for (const Case& c : cases) {
    // prompt_start and prompt_step work on the state alone, without a terminal. The cursor starts
    // after the text, so FORTY in 30 cells begins with cursor 40 and scroll 11.
    PromptState state = prompt_start(c.text, 30);
    // The first key of a pre-filled prompt repaints the field in any case, because its colour
    // changes. Both flags are cleared so that a redraw seen afterwards can only come from the key
    // under test.
    state.prefilled = false;
    state.redraw = false;
    EXPECT_EQ(prompt_step(state, {30, 80}, STANDARD_END_KEYS, c.key), PromptStep::handled);
    EXPECT_EQ(state.redraw, c.redraw) << c.text << " " << key_name(c.key);
    EXPECT_EQ(state.cursor, c.cursor) << c.text << " " << key_name(c.key);
    EXPECT_EQ(state.scroll, c.scroll) << c.text << " " << key_name(c.key);
    EXPECT_FALSE(state.done);
  }
}

// An end key first does its usual work: "z" is inserted before it ends the prompt, and Ctrl+U
// empties the text. A key that edits nothing, such as Tab, just ends it. Enter and Escape end the
// prompt even when the list does not name them.
TEST(PromptTest, EndKeysAreAppliedAsEditsAndThenEnd) {
  struct Case {
    std::vector<int> end_keys;
    const char* keys;
    int result;
    std::string edited;
  };
  const Case cases[] = {
      {{KEY_TAB, KEY_DOWN, KEY_UP, KEY_ESC}, "<BS><Tab>", KEY_TAB, "ab"},
      {{KEY_TAB, KEY_DOWN, KEY_UP, KEY_ESC}, "x<Down>", KEY_DOWN, "x"},
      {{KEY_TAB, KEY_DOWN, KEY_UP, KEY_ESC}, "<Up>", KEY_UP, "abc"},
      {{KEY_TAB, KEY_DOWN, KEY_UP, KEY_ESC}, "<Enter>", KEY_ENTER, "abc"},
      {{CTRL_U}, "<C-u>", CTRL_U, ""},
      {{'z'}, "<Left>z", 'z', "abzc"},
      {{}, "<Esc>", KEY_ESC, "abc"},
  };
  for (const Case& c : cases) {
    MemoryTerminal term;
    std::string buffer = "abc";
    term.push_keys(c.keys);
    EXPECT_EQ(run_prompt(term, {10, 5}, {8, 80}, buffer, c.end_keys, COLOURS), c.result) << c.keys;
    EXPECT_EQ(buffer, c.edited) << c.keys;
    EXPECT_EQ(term.keys_left(), 0u) << c.keys;
  }
}

// A refused field returns -1 before any key is read; no keys are pushed here, so a read would
// throw.
TEST(PromptTest, RefusedFieldsDrawNothingAndKeepTheBuffer) {
  struct Case {
    int width;
    int capacity;
  };
  // A width must be from 1 to 128, and the next test uses 128 itself. A capacity of 1 is refused
  // because it leaves no room for a single character.
  const Case cases[] = {{129, 80}, {0, 80}, {-4, 80}, {10, 1}};
  const MemoryTerminal untouched;
  for (const Case& c : cases) {
    MemoryTerminal term;
    std::string buffer = "keep";
    EXPECT_EQ(run_prompt(term, {0, 5}, {c.width, c.capacity}, buffer, STANDARD_END_KEYS, COLOURS), -1)
        << c.width << " " << c.capacity;
    EXPECT_EQ(buffer, "keep");
    EXPECT_EQ(term.text({}), untouched.text({}));
    EXPECT_EQ(term.attrs({}, LEGEND), untouched.attrs({}, LEGEND));
  }
}

TEST(PromptTest, FieldsReachingPastTheGridAreCut) {
  MemoryTerminal wide;
  std::string buffer = "abc";
  wide.push_keys("<Enter>");
  // The width may exceed the 80 columns of the grid. The cells past column 79 are dropped, and the
  // rest of the row is still painted in full.
  EXPECT_EQ(run_prompt(wide, {0, 24}, {128, 200}, buffer, STANDARD_END_KEYS), KEY_ENTER);
  EXPECT_EQ(wide.text({24, 24, 0, 4}), "abc  |\n");
  EXPECT_EQ(wide.attrs({24, 24, 0, 79}, {{0x70, 't'}}), std::string(80, 't') + "|\n");
  EXPECT_EQ(wide.offscreen_writes(), 0);

  MemoryTerminal right;
  right.push_keys("xyz<Enter>");
  // Only columns 76 to 79 of this field exist, enough for "xyz" and the cursor's cell. Row 4 is
  // read as well to show that the cut part does not wrap onto the next line. The buffer still
  // holds "abc" from the run above, which the typed "x" replaces.
  EXPECT_EQ(run_prompt(right, {76, 3}, {10, 80}, buffer, STANDARD_END_KEYS, COLOURS), KEY_ENTER);
  EXPECT_EQ(buffer, "xyz");
  EXPECT_EQ(right.text({3, 4, 74, 79}),
            "  xyz |\n"
            "      |\n");
  EXPECT_EQ(right.offscreen_writes(), 0);
}

// Characters beyond ASCII are typed as their UTF-8 bytes and edited whole:
// the cursor moves, and Backspace and Delete remove, one character with its
// marks at a time, and every width is in cells.
TEST(PromptTest, CharactersBeyondAsciiAreEditedWholeInCells) {
  struct Case {
    const char* what;
    std::string initial;
    // Width in cells, capacity in bytes, and optionally a limit in cells on the whole text. With a
    // limit of 3, "ab" leaves one cell, so the wide character is refused and the "c" after it
    // still fits.
    PromptSize size;
    std::string keys;
    std::string edited;
    std::string field;  // the field's cells with one cell either side
    int cursor;         // screen column of the cursor at the last key
  };
  // The cell limit is applied to the text as it would become: an emoji that joins the one before
  // it stays within 2 cells, though each alone takes 2. The view starts only between clusters.
  // Three CJK characters fill 6 cells, so a field of 5 drops the first one whole and the cursor
  // stands at 10 + 4 = 14. When an edit joins what lies on both sides of the cursor, as two raw
  // bytes or two regional indicators do, the cursor moves behind the new cluster.
  const Case cases[] = {
      {"accented letters", "", {10, 80}, "M\u00FCller<Enter>", "M\u00FCller", " M\u00FCller     |", 16},
      {"CJK scrolls by cells", "", {5, 80}, "\u65E5\u672C\u8A9E<Enter>", "\u65E5\u672C\u8A9E", " \u672C\u8A9E  |",
       14},
      {"Backspace takes a wide character", "\u65E5\u672C", {10, 80}, "<BS><Enter>", "\u65E5",
       " \u65E5         |", 12},
      {"Backspace takes a letter with its mark", "ae\u0301", {10, 80}, "<BS><Enter>", "a", " a          |", 11},
      {"Left steps over a wide character", "\u65E5\u672C", {10, 80}, "<Left>x<Enter>", "\u65E5x\u672C",
       " \u65E5x\u672C      |", 13},
      {"Delete takes a letter with its mark", "e\u0301t", {10, 80}, "<Home><Del><Enter>", "t", " t          |", 10},
      {"a wide character cut by the field's edge shows as a blank", "ab\u65E5", {3, 80}, "<Home><Enter>",
       "ab\u65E5", " ab  |", 10},
      {"the capacity counts bytes", "", {10, 4}, "\u00E9\u00E9<Enter>", "\u00E9", " \u00E9          |", 11},
      {"the cells limit counts cells", "", {10, 80, 3}, "ab\u65E5c<Enter>", "abc", " abc        |", 13},
      {"a mark typed joins the letter before", "", {10, 80}, "e<0x301>x<Enter>", "e\u0301x",
       " e\u0301x         |", 12},
      {"raw bytes that make a character join into it", "", {10, 80}, "<raw-0xC3><raw-0xA9>x<Enter>", "\u00E9x",
       " \u00E9x         |", 12},
      {"and a deletion that joins two bytes leaves the cursor after them", "\xC3x\xA9", {10, 80},
       "<Left><BS>y<Enter>", "\u00E9y", " \u00E9y         |", 12},
      // Grapheme clusters: a syllable, an emoji sequence, a flag.
      {"the cursor stands after a syllable's two cells", "", {10, 80}, "\u0915\u093F<Enter>", "\u0915\u093F",
       " \u0915\u093F         |", 12},
      {"Left steps over a whole emoji sequence", "\U0001F469\u200D\U0001F4BB\U0001F1F3\U0001F1F4", {10, 80},
       "<Left><Left>x<Enter>", "x\U0001F469\u200D\U0001F4BB\U0001F1F3\U0001F1F4",
       " x\U0001F469\u200D\U0001F4BB\U0001F1F3\U0001F1F4      |", 11},
      {"Backspace takes a flag whole", "a\U0001F1F3\U0001F1F4", {10, 80}, "<BS><Enter>", "a", " a          |", 11},
      {"Delete takes a syllable whole", "\u0915\u093Fb", {10, 80}, "<Home><Del><Enter>", "b", " b          |", 10},
      {"a joiner and an emoji typed join the emoji before", "", {10, 80, 2},
       "\U0001F469<0x200D>\U0001F4BB<Enter>", "\U0001F469\u200D\U0001F4BB", " \U0001F469\u200D\U0001F4BB         |", 12},
      {"a regional indicator typed before another makes a flag", "\U0001F1F4", {10, 80}, "<Home>\U0001F1F3<Enter>",
       "\U0001F1F3\U0001F1F4", " \U0001F1F3\U0001F1F4         |", 12},
      {"the view scrolls by clusters", "ab\U0001F469\u200D\U0001F4BB\u0915\u093F", {4, 80}, "<Left><Left><Enter>",
       "ab\U0001F469\u200D\U0001F4BB\u0915\u093F", " \U0001F469\u200D\U0001F4BB\u0915\u093F |", 10},
  };
  for (const Case& c : cases) {
    MemoryTerminal term;
    std::string buffer = c.initial;
    term.push_keys(c.keys);
    EXPECT_EQ(run_prompt(term, {10, 5}, c.size, buffer, STANDARD_END_KEYS, COLOURS), KEY_ENTER) << c.what;
    EXPECT_EQ(buffer, c.edited) << c.what;
    // A wide character fills two cells but appears once in the text read back, so the expected
    // string can have fewer characters than the field has cells.
    EXPECT_EQ(field_text(term, c.size.width), c.field + "\n") << c.what;
    EXPECT_EQ(term.cursor_column(), c.cursor) << c.what;
  }
}

// The default bar is 0x07, the same as the screen around it, so the pre-filled field cannot be
// told from its surroundings by colour. Once a key is handled it takes the default text colour,
// 0x70.
TEST(PromptTest, WithoutColoursThePrefilledTextUsesTheDefaultBar) {
  MemoryTerminal term;
  std::string buffer = "ab";
  EXPECT_THROW(run_prompt(term, {10, 5}, {4, 80}, buffer, STANDARD_END_KEYS), std::runtime_error);
  EXPECT_EQ(term.attrs({5, 5, 9, 14}, {{0x07, '.'}, {0x70, 't'}}), "......|\n");
  MemoryTerminal edited;
  // The run above read no key and left "ab" in the buffer, which this prompt starts from. <Left>
  // ends the pre-filled state without changing the text.
  edited.push_keys("<Left>");
  EXPECT_THROW(run_prompt(edited, {10, 5}, {4, 80}, buffer, STANDARD_END_KEYS), std::runtime_error);
  EXPECT_EQ(edited.attrs({5, 5, 9, 14}, {{0x07, '.'}, {0x70, 't'}}), ".tttt.|\n");
  EXPECT_EQ(edited.text({5, 5, 9, 14}), " ab   |\n");
}

}  // namespace
}  // namespace mivo
