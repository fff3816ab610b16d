// Tests for writing texts into cells: cut to the grid and to a number of cells, never half a character.
#include "ui/put_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_terminal.h"

namespace mivo {
namespace {

// Each text goes onto a row of dots, so a cell left alone stays a dot and a cell blanked by a cut
// shows as a space.
TEST(PutText, TextsAreCutToTheirCellsAndTheGridNeverInsideACharacter) {
  struct Case {
    const char* what;
    std::string text;
    int column;
    int cells;
    std::string row;  // columns 0 to 9 of row 3, filled with dots first
    // Cells used from `column` on, counting those left of the grid and the blanks of a cut
    // character: "abcdef" at -4 takes 6 though just "ef" shows.
    int taken;
  };
  const Case cases[] = {
      {"ASCII in its cells", "abcdef", 2, 3, "..abc.....", 3},
      {"accented letters are one cell each", "M\u00FCller", 1, 20, ".M\u00FCller...", 6},
      {"a combining mark rides on its letter", "e\u0301t", 0, 2, "e\u0301t........", 2},
      {"wide characters take two cells", "\u65E5\u672C", 0, 4, "\u65E5\u672C......", 4},
      {"a wide character cut by the limit is a blank", "\u65E5\u672C\u8A9E", 0, 5, "\u65E5\u672C .....", 5},
      {"and by the left edge", "\u65E5\u672Cx", -1, 10, " \u672Cx......", 5},
      {"characters left of the grid are skipped", "abcdef", -4, 10, "ef........", 6},
      {"format characters take no cell and show nothing", "a\u200Bb", 0, 5, "ab........", 2},
      {"no cells", "abc", 0, 0, "..........", 0},
      {"a syllable with a spacing vowel sign takes two cells", "\u0915\u093Fx", 0, 10, "\u0915\u093Fx.......", 3},
      {"an emoji sequence takes two", "\U0001F469\u200D\U0001F4BBx", 0, 10, "\U0001F469\u200D\U0001F4BBx.......", 3},
      {"a flag takes two", "\U0001F1F3\U0001F1F4x", 0, 10, "\U0001F1F3\U0001F1F4x.......", 3},
      {"a cluster cut by the limit is blanks", "a\u0915\u093F", 0, 2, "a ........", 2},
      {"and by the left edge", "\U0001F1F3\U0001F1F4x", -1, 10, " x........", 3},
  };
  for (const Case& c : cases) {
    MemoryTerminal term;
    // The column comes first here, while the rectangle passed to text() names its rows first.
    term.move(0, 3);
    term.put_text("..........");
    EXPECT_EQ(put_clipped(term, c.column, 3, c.text, c.cells), c.taken) << c.what;
    EXPECT_EQ(term.text({3, 3, 0, 9}), c.row + "|\n") << c.what;
    EXPECT_EQ(term.offscreen_writes(), 0) << c.what;
  }
}

TEST(PutText, TheGridsRightEdgeCutsAWideCharacterToABlank) {
  MemoryTerminal term;
  // The "a" takes column 78; the wide character needs 79 and 80, so a blank fills 79 and the count
  // stops at 2. Row 1 must stay empty: nothing wraps.
  EXPECT_EQ(put_clipped(term, 78, 0, "a\u65E5\u672C"), 2);
  EXPECT_EQ(term.text({0, 1, 76, 79}), "  a |\n    |\n");
  EXPECT_EQ(term.offscreen_writes(), 0);
}

// Each cluster is one character of the terminal, in the cells it takes.
TEST(PutText, AClusterIsOneCharacterInItsCells) {
  MemoryTerminal term;
  put_padded(term, 0, 0, "\u0915\u093F\U0001F469\u200D\U0001F4BB\U0001F1F3\U0001F1F4", 10);
  EXPECT_EQ(term.char_at(0, 0), U'\u0915');
  // char_at gives the cluster's first code point; the one that follows it is kept in the same
  // cell's `joined`.
  EXPECT_EQ(term.cell(0, 0).ch.joined[0], U'\u093F');
  EXPECT_EQ(term.cell(1, 0).ch, ScreenGrid::WIDE_TAIL);
  EXPECT_EQ(term.char_at(2, 0), U'\U0001F469');
  EXPECT_EQ(term.cell(3, 0).ch, ScreenGrid::WIDE_TAIL);
  EXPECT_EQ(term.char_at(4, 0), U'\U0001F1F3');
  EXPECT_EQ(term.cell(5, 0).ch, ScreenGrid::WIDE_TAIL);
  EXPECT_EQ(term.text({0, 0, 0, 9}), "\u0915\u093F\U0001F469\u200D\U0001F4BB\U0001F1F3\U0001F1F4    |\n");
  // Written over, what is left of a cluster of two cells is a blank.
  put_clipped(term, 1, 0, "x");
  // Column 1 held the tail of the first cluster, so its head in column 0 turns blank, while the
  // clusters from column 2 on stay whole.
  EXPECT_EQ(term.text({0, 0, 0, 9}), " x\U0001F469\u200D\U0001F4BB\U0001F1F3\U0001F1F4    |\n");
}

TEST(PutText, PaddedTextsFillTheirCellsWithBlanks) {
  MemoryTerminal term;
  term.move(0, 1);
  term.put_text("##########");
  // Three wide characters need 6 cells and get 5: two fill columns 1 to 4, a blank fills 5, and
  // the "#" in column 6 survives.
  put_padded(term, 1, 1, "\u65E5\u672C\u8A9E", 5);
  put_padded(term, 7, 1, "x", 2);
  EXPECT_EQ(term.text({1, 1, 0, 9}), "#\u65E5\u672C #x #|\n");
}

}  // namespace
}  // namespace mivo
