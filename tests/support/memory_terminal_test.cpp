// Tests for the in-memory terminal the other tests rely on.
#include "support/memory_terminal.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace mivo {
namespace {

TEST(MemoryTerminal, WritingPastTheLastColumnContinuesOnTheNextRow) {
  MemoryTerminal term;
  term.set_attribute(0x1F);
  term.move(78, 3);
  term.put_text("abcd");
  EXPECT_EQ(term.text({3, 3, 76, 79}), "  ab|\n");
  EXPECT_EQ(term.text({4, 4, 0, 3}), "cd  |\n");
  EXPECT_EQ(term.attr_at(79, 3), 0x1F);
  EXPECT_EQ(term.attr_at(1, 4), 0x1F);
  EXPECT_EQ(term.column(), 2);
  EXPECT_EQ(term.row(), 4);
  EXPECT_EQ(term.offscreen_writes(), 0);
}

TEST(MemoryTerminal, WritesOutsideTheGridAreCountedNotStored) {
  MemoryTerminal term;
  term.move(79, 24);
  term.put_text("xy");  // the last cell, then below the grid
  term.move(-1, 3);
  term.put_char('z');
  term.move(85, 3);
  term.put_char('w');
  EXPECT_EQ(term.char_at(79, 24), 'x');
  EXPECT_EQ(term.offscreen_writes(), 3);
  EXPECT_EQ(term.row_text(3), std::string(80, ' ') + "|\n");
}

TEST(MemoryTerminal, ClearsUseTheCurrentAttribute) {
  MemoryTerminal term;
  term.set_attribute(0x1F);
  term.clear();
  EXPECT_EQ(term.column(), 0);
  EXPECT_EQ(term.row(), 0);
  EXPECT_EQ(term.attr_at(79, 24), 0x1F);
  term.move(70, 5);
  term.set_attribute(0x4E);
  term.put_text("hello");
  term.move(72, 5);
  term.set_attribute(0x07);
  term.clear_to_end_of_row();
  EXPECT_EQ(term.text({5, 5, 68, 79}), "  he        |\n");
  EXPECT_EQ(term.attrs({5, 5, 68, 79}, {{0x1F, '.'}, {0x4E, 'a'}, {0x07, 'g'}}), "..aagggggggg|\n");
  EXPECT_EQ(term.column(), 72);
}

TEST(MemoryTerminal, ReadKeyShowsTheCursorAndThrowsWhenTheScriptEnds) {
  MemoryTerminal term;
  term.push_keys("<Down>x");
  term.move(12, 7);
  EXPECT_EQ(term.read_key(), KEY_DOWN);
  EXPECT_EQ(term.cursor_column(), 12);
  EXPECT_EQ(term.cursor_row(), 7);
  EXPECT_EQ(term.read_key(), 'x');
  EXPECT_THROW(term.read_key(), std::runtime_error);
}

TEST(MemoryTerminal, TextsAreWrittenByTheTextRuleAndReadBackAsUtf8) {
  MemoryTerminal term;
  term.move(0, 0);
  // ESC and SOH as their PC glyphs, a byte that is not UTF-8 as its glyph.
  term.put_text("a\x1b\x01\xe9z e\xCC\x81");
  EXPECT_EQ(term.text({0, 0, 0, 7}), "a\u2190\u263A\u0398z e\u0301 |\n");
  EXPECT_EQ(term.char_at(1, 0), U'\u2190');
  // A control character handed to the terminal itself shows as "?".
  term.move(0, 1);
  term.put_char(U'\x1b');
  EXPECT_EQ(term.text({1, 1, 0, 1}), "? |\n");
}

TEST(MemoryTerminal, AWideCharacterTakesTwoCellsAndLosesBothToAnOverwrite) {
  MemoryTerminal term;
  term.move(0, 1);
  term.put_text("\u65E5\u672C!");
  EXPECT_EQ(term.text({1, 1, 0, 5}), "\u65E5\u672C! |\n");
  EXPECT_EQ(term.column(), 5);
  EXPECT_EQ(term.char_at(1, 1), 0u);  // the second cell of the first character
  term.move(1, 1);
  term.put_char(U'y');  // over the second half of the first: the first half goes blank
  term.put_char(U'z');  // over the first half of the second: its second half goes blank
  EXPECT_EQ(term.text({1, 1, 0, 5}), " yz ! |\n");
  // In the last column a wide character shows as a blank and is not wrapped.
  term.move(79, 2);
  term.put_text("\u65E5x");
  EXPECT_EQ(term.text({2, 3, 78, 79}), "  |\n  |\n");
  EXPECT_EQ(term.text({3, 3, 0, 1}), "x |\n");
  EXPECT_EQ(term.offscreen_writes(), 0);
}

}  // namespace
}  // namespace mivo
