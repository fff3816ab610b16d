// Tests for the form dialog.
#include "ui/form.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "support/memory_terminal.h"

namespace mivo {
namespace {

// The attributes differ from one another so that a dump of colours tells which part of the form
// painted a cell. FRAME colours the box and its items at rest, with its bar for a visited choice,
// switch or button; EDIT colours an input being edited and a choice's open menu.
constexpr ColorBlock FRAME{.base = 0x30, .frame = 0x31, .text = 0x3F, .item = 0x3E, .bar = 0x6F};
constexpr ColorBlock EDIT{.base = 0x70, .frame = 0x71, .text = 0x72, .item = 0x73, .bar = 0x4F};
// Turns attribute bytes into the letters of the expected pictures below. B is the bar of FRAME and
// E the bar of EDIT, so the two kinds of highlight can be told apart.
const std::vector<std::pair<std::uint8_t, char>> LEGEND{
    {0x07, '.'}, {0x30, 'b'}, {0x31, 'f'}, {0x3F, 'l'}, {0x3E, 'v'},
    {0x6F, 'B'}, {0x71, 'm'}, {0x72, 'e'}, {0x4F, 'E'}};
// Corners 1 to 4 (top-left, top-right, bottom-left, bottom-right), then the lines.
const BorderChars BORDER = BorderChars::from_text("1234-|");

// Both texts fill three cells, so the value covers the same cells whichever entry is chosen. The
// letters d and e are the keys that pick an entry while the menu is open.
const MenuItem YES_NO[] = {{'d', "Yes"}, {'e', "No "}};

// A settings form of labels, four number inputs, a Yes/No choice and a done
// button, in a box of 36x11 at column 22, row 6.
struct SetupForm {
  // The items below refer to these members and the form writes into them, so a test can change a
  // member before run() and read the result after it.
  std::string indent = "4";
  std::string width = "72";
  std::string spacing = "0";
  std::string page_size = "60";
  // An index into YES_NO: 0 is Yes, 1 is No.
  std::int16_t repeat = 0;
  // Positions count from the box's corner: the input at 28, 3 appears at screen column 50, row 9,
  // because the box starts at column 22, row 6. The order of the array is the order in which the
  // keys visit the items.
  std::array<FormItem, 12> items{
      FormItem::label(5, 1, "Sheet Setup"),
      FormItem::label(5, 3, "Indent (columns)"),
      FormItem::input_field(28, 3, indent, 3, 3),
      FormItem::label(5, 4, "Width (columns)"),
      FormItem::input_field(28, 4, width, 3, 3),
      FormItem::label(5, 5, "Spacing (lines)"),
      FormItem::input_field(28, 5, spacing, 3, 3),
      FormItem::label(5, 6, "Page size (lines)"),
      FormItem::input_field(28, 6, page_size, 3, 3),
      FormItem::label(5, 7, "Repeat records"),
      FormItem::choice(28, 7, repeat, YES_NO),
      FormItem::done(15, 9, "[Done]"),
  };

  // Must be spelled out, because declaring the copy constructor, even as deleted, takes away the
  // implicit default one.
  SetupForm() = default;
  // A copied form would have items that still refer to the strings and the index of the original.
  SetupForm(const SetupForm&) = delete;
  SetupForm& operator=(const SetupForm&) = delete;

  // Returns 0 once the form is left. When the pushed keys run out first, the wait for another key
  // ends in std::runtime_error, and the tests use that to look at the form while it is still open.
  int run(MemoryTerminal& term, const FormKeys& keys = {}) {
    return run_form(term, {22, 6, 36, 11}, items, {FRAME, EDIT, BORDER}, keys);
  }
};

// The form with one cell around it.
constexpr Region AROUND{5, 17, 21, 58};

// The attribute letters of the current-item candidates: the five values, then the button.
std::string highlights(const MemoryTerminal& term) {
  // One cell is enough for each item: column 50 is the first cell of the five values, and row 15,
  // column 37 the first of the button. Index 0 takes the letter and drops the end mark that
  // follows it.
  std::string letters;
  for (int row = 9; row <= 13; ++row) letters += term.attrs({row, row, 50, 50}, LEGEND)[0];
  letters += term.attrs({15, 15, 37, 37}, LEGEND)[0];
  return letters;
}

TEST(FormTest, OpensOnTheFirstInputWithItsValueHighlighted) {
  MemoryTerminal term;
  SetupForm form;
  // No key is given: the form is seen as it waits for the first one.
  EXPECT_THROW(form.run(term), std::runtime_error);
  EXPECT_EQ(term.text(AROUND),
            "                                      |\n"
            " 1----------------------------------2 |\n"
            " |    Sheet Setup                   | |\n"
            " |                                  | |\n"
            " |    Indent (columns)       4      | |\n"
            " |    Width (columns)        72     | |\n"
            " |    Spacing (lines)        0      | |\n"
            " |    Page size (lines)      60     | |\n"
            " |    Repeat records         Yes    | |\n"
            " |                                  | |\n"
            " |              [Done]              | |\n"
            " 3----------------------------------4 |\n"
            "                                      |\n");
  // Only the indent shows E over its full width of three cells, although its text is one character
  // long. The labels are coloured just as far as their text reaches.
  EXPECT_EQ(term.attrs(AROUND, LEGEND),
            "......................................|\n"
            ".ffffffffffffffffffffffffffffffffffff.|\n"
            ".fbbbblllllllllllbbbbbbbbbbbbbbbbbbbf.|\n"
            ".fbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbf.|\n"
            ".fbbbbllllllllllllllllbbbbbbbEEEbbbbf.|\n"
            ".fbbbblllllllllllllllbbbbbbbbvvvbbbbf.|\n"
            ".fbbbblllllllllllllllbbbbbbbbvvvbbbbf.|\n"
            ".fbbbblllllllllllllllllbbbbbbvvvbbbbf.|\n"
            ".fbbbbllllllllllllllbbbbbbbbbvvvbbbbf.|\n"
            ".fbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbf.|\n"
            ".fbbbbbbbbbbbbbbvvvvvvbbbbbbbbbbbbbbf.|\n"
            ".ffffffffffffffffffffffffffffffffffff.|\n"
            "......................................|\n")
      << term.dump();
  // The cursor stands behind the pre-filled "4", which fills column 50.
  EXPECT_EQ(term.cursor_column(), 51);
  EXPECT_EQ(term.cursor_row(), 9);
  EXPECT_EQ(term.offscreen_writes(), 0);
}

// Where the user is after some keys: the highlighted item and the cursor.
TEST(FormTest, NextAndPreviousKeysMoveRoundTheSelectableItems) {
  struct Case {
    std::string keys;
    std::string highlighted;  // E: an input being edited; B: a choice or the button
    int cursor_column;
    int cursor_row;
  };
  // The cursor column tells the length of the current text: 51 after "4", 52 after "72", 53 after
  // "Yes" and 43 after the six cells of "[Done]" that start at column 37. Headings and labels are
  // passed over, so six steps down lead back to the start.
  const Case cases[] = {
      {"", "Evvvvv", 51, 9},
      {"<Down>", "vEvvvv", 52, 10},
      {"<Tab>", "vEvvvv", 52, 10},
      {"<Down><Down><Down><Down>", "vvvvBv", 53, 13},
      {"<Down><Down><Down><Down><Down>", "vvvvvB", 43, 15},
      {"<Down><Down><Down><Down><Down><Down>", "Evvvvv", 51, 9},  // from the button round to the first input
      {"<Up>", "vvvvvB", 43, 15},                              // and back
      {"<Up><Up>", "vvvvBv", 53, 13},
      {"<Up><Tab>", "Evvvvv", 51, 9},
      {"<Up><Up><Left>", "vvvvBv", 53, 13},  // cursor left on a choice revisits it
      {"<Up><Left><PgDn>", "vvvvvB", 43, 15},
      {"x<Enter>", "Evvvvv", 51, 9},         // Enter in an input restarts it
  };
  for (const Case& c : cases) {
    MemoryTerminal term;
    SetupForm form;
    term.push_keys(c.keys);
    EXPECT_THROW(form.run(term), std::runtime_error) << c.keys;
    EXPECT_EQ(highlights(term), c.highlighted) << c.keys << "\n" << term.dump();
    EXPECT_EQ(term.cursor_column(), c.cursor_column) << c.keys;
    EXPECT_EQ(term.cursor_row(), c.cursor_row) << c.keys;
    EXPECT_EQ(term.offscreen_writes(), 0) << c.keys;
  }
}

TEST(FormTest, LeavingKeepsWhatWasTyped) {
  struct Case {
    const char* keys;
    const char* indent;
    const char* width;
  };
  // The first character typed replaces the pre-filled text, so 7 turns "4" into "7". Backspace as
  // the first key edits that text instead: "12" left and entered again becomes "1". Enter or Right
  // on the button leaves the form just as Escape does, and what was typed before is kept.
  const Case cases[] = {
      {"<Esc>", "4", "72"},
      {"7<Esc>", "7", "72"},
      {"12<Tab>9<Esc>", "12", "9"},
      {"12<Down><Up><BS><Esc>", "1", "72"},
      {"123<Esc>", "12", "72"},      // capacity 3 holds two characters
      {"1<Enter>9<Esc>", "9", "72"},  // after Enter the text is pre-filled again
      {"<Up><Enter>", "4", "72"},
      {"<Up><Right>", "4", "72"},
      {"5<Up><Enter>", "5", "72"},
  };
  for (const Case& c : cases) {
    MemoryTerminal term;
    SetupForm form;
    term.push_keys(c.keys);
    EXPECT_EQ(form.run(term), 0) << c.keys;
    EXPECT_EQ(form.indent, c.indent) << c.keys;
    EXPECT_EQ(form.width, c.width) << c.keys;
    // No key may be left over: the form has to end on the last key of the case, not on an earlier
    // one.
    EXPECT_EQ(term.keys_left(), 0u) << c.keys;
    EXPECT_EQ(term.attribute(), 0x07) << c.keys;
    // Nothing stays highlighted: every value is back in the value colour.
    EXPECT_EQ(highlights(term), "vvvvvv") << c.keys;
  }
}

TEST(FormTest, AnInputLeftIsShownCutToItsWidth) {
  MemoryTerminal term;
  SetupForm form;
  // The item refers to the string, so the form sees this value although the items were built
  // before it was set.
  form.indent = "65531";
  term.push_keys("<Down>");
  EXPECT_THROW(form.run(term), std::runtime_error);
  EXPECT_EQ(term.text({9, 10, 49, 53}),
            " 655 |\n"
            " 72  |\n");
  // Passing through an input without typing leaves its string whole, even one of five characters
  // where the capacity is 3. The cut to "655" concerns the display alone.
  EXPECT_EQ(form.indent, "65531");
}

TEST(FormTest, EnterOnTheChoiceOpensItsMenuOverTheItem) {
  MemoryTerminal term;
  SetupForm form;
  term.push_keys("<Up><Up><Enter>");
  EXPECT_THROW(form.run(term), std::runtime_error);
  // Two entries: the menu starts one row above the item.
  EXPECT_EQ(term.text({11, 16, 48, 58}),
            "  0      | |\n"
            "  1-----2| |\n"
            "  | Yes || |\n"
            "  | No  || |\n"
            "  3-----4| |\n"
            "---------4 |\n");
  // The entry that matches the current index opens highlighted, here Yes for index 0, while the
  // other one has the plain text colour of EDIT.
  EXPECT_EQ(term.attrs({11, 16, 48, 58}, LEGEND),
            "bbvvvbbbbf.|\n"
            "bbmmmmmmmf.|\n"
            "bbmmEEEmmf.|\n"
            "bbmmeeemmf.|\n"
            "bbmmmmmmmf.|\n"
            "ffffffffff.|\n")
      << term.dump();
  EXPECT_EQ(term.offscreen_writes(), 0);
}

TEST(FormTest, TheChoiceMenuSetsOrKeepsTheIndexAndTheFormIsRedrawn) {
  struct Case {
    const char* keys;
    std::int16_t repeat;
  };
  // Escape or Left closes the menu and keeps the index, so a further Escape is needed to leave the
  // form. An entry key chooses and closes at once, without Enter, and the form stays on the
  // choice: in the sixth case the next Enter opens the same menu again.
  const Case cases[] = {
      {"<Up><Up><Enter><Esc><Esc>", 0},
      {"<Up><Up><Enter><Left><Esc>", 0},
      {"<Up><Up><Enter><Down><Enter><Esc>", 1},
      {"<Up><Up><Enter>e<Esc>", 1},
      {"<Up><Up><Right>e<Esc>", 1},
      {"<Up><Up><Enter>e<Enter>d<Esc>", 0},
      {"<Up><Up>e<Esc>", 0},  // the entry keys work only inside the menu
  };
  const MemoryTerminal untouched;
  for (const Case& c : cases) {
    MemoryTerminal term;
    SetupForm form;
    term.push_keys(c.keys);
    EXPECT_EQ(form.run(term), 0) << c.keys;
    EXPECT_EQ(form.repeat, c.repeat) << c.keys;
    EXPECT_EQ(term.keys_left(), 0u) << c.keys;
    const std::string shown = c.repeat == 0 ? "Yes" : "No ";
    // These are the cells the menu covered in the test before this one. Values, blanks and frame
    // must all be back, or parts of the closed menu would stay on the screen.
    EXPECT_EQ(term.text({11, 16, 48, 58}),
              "  0      | |\n"
              "  60     | |\n"
              "  " + shown + "    | |\n"
              "         | |\n"
              "         | |\n"
              "---------4 |\n")
        << c.keys << "\n" << term.dump();
    EXPECT_EQ(term.attrs({11, 16, 48, 58}, LEGEND),
              "bbvvvbbbbf.|\n"
              "bbvvvbbbbf.|\n"
              "bbvvvbbbbf.|\n"
              "bbbbbbbbbf.|\n"
              "bbbbbbbbbf.|\n"
              "ffffffffff.|\n")
        << c.keys;
    // The box ends at row 16, so the rows from 17 down must look like those of a terminal on which
    // no form was run.
    EXPECT_EQ(term.text({17, 24, 0, 79}), untouched.text({17, 24, 0, 79})) << c.keys;
  }
}

// Where a choice's menu opens: centred on the item, pulled inside the box.
TEST(FormTest, ChoiceMenusStayInsideTheBoxWherePossible) {
  const MenuItem four[] = {{'a', "A"}, {'b', "B"}, {'c', "C"}, {'d', "D"}};
  const MenuItem three[] = {{'a', "A"}, {'b', "B"}, {'c', "C"}};
  // The item's row inside the box. The box starts at screen row 2, so y 5 is screen row 7, while
  // menu_row is already a screen row.
  struct Case {
    int y;
    int height;
    std::span<const MenuItem> choices;
    int menu_row;
  };
  // A menu is as tall as its entries plus two border rows. In the third case four entries take 6
  // rows and the box ends at row 12, so row 7 is the lowest start that still fits.
  const Case cases[] = {
      {5, 11, three, 6},  // row 7 less one
      {1, 11, four, 2},   // would start above the box
      {9, 11, four, 7},   // would end below it
      {1, 4, four, 2},    // taller than the box: starts at its top
  };
  for (const Case& c : cases) {
    MemoryTerminal term;
    std::int16_t index = 0;
    const FormItem items[] = {FormItem::choice(10, c.y, index, c.choices)};
    term.push_keys("<Enter>");
    EXPECT_THROW(run_form(term, {4, 2, 30, c.height}, items, {FRAME, EDIT, BORDER}), std::runtime_error);
    // The menu's corner is looked for in column 14, where the item starts (4 + 10). The box's own
    // corner has the same character but stands in column 4, so it cannot be mistaken for it. If no
    // menu is found, top stays -1 and the comparison fails.
    int top = -1;
    for (int row = 0; row < Terminal::ROWS && top < 0; ++row) {
      if (term.char_at(14, row) == '1') top = row;
    }
    EXPECT_EQ(top, c.menu_row) << "y " << c.y << ", height " << c.height << "\n" << term.dump();
  }
}

TEST(FormTest, EnterOrRightTogglesASwitch) {
  struct Case {
    std::int16_t flag;
    const char* keys;
    std::int16_t after;
    const char* shown;
  };
  // Any value but 0 counts as on, and a toggle stores exactly 0 or -1: 5 becomes 0, then -1. Keys
  // that do not toggle leave the number as it was, so 5 is not turned into -1 just by a visit.
  const Case cases[] = {
      {0, "<Esc>", 0, "No        "},
      {0, "<Enter><Esc>", -1, "Yes please"},
      {0, "<Enter><Enter><Esc>", 0, "No        "},
      {5, "<Enter><Esc>", 0, "No        "},
      {5, "<Enter><Right><Esc>", -1, "Yes please"},
      {5, "x<Left><Esc>", 5, "Yes please"},
  };
  for (const Case& c : cases) {
    MemoryTerminal term;
    // A copy, because the item writes into the flag and the case is const.
    std::int16_t flag = c.flag;
    const FormItem items[] = {FormItem::label(2, 1, "Ask:"), FormItem::switch_item(8, 1, flag, "Yes please", "No")};
    term.push_keys(c.keys);
    EXPECT_EQ(run_form(term, {0, 0, 22, 3}, items, {FRAME, EDIT, BORDER}), 0) << c.keys;
    EXPECT_EQ(flag, c.after) << c.keys;
    // The shorter text is filled up with blanks to the ten cells of "Yes please". Without them,
    // switching to "No" would leave the tail of the longer text standing.
    EXPECT_EQ(term.text({1, 1, 0, 21}), std::string("| Ask:  ") + c.shown + "   ||\n") << c.keys;
    EXPECT_EQ(term.attrs({1, 1, 0, 21}, LEGEND), "fbllllbbvvvvvvvvvvbbbf|\n") << c.keys;
  }
}

TEST(FormTest, ValuesAreMeasuredAndCutInCells) {
  MemoryTerminal term;
  std::int16_t flag = 0;
  std::string name = "M\u00FCller";
  // "Gr\u00FCn" is four cells in five bytes: the value takes four cells.
  const FormItem items[] = {FormItem::switch_item(2, 1, flag, "Gr\u00FCn", "Rot"),
                            FormItem::input_field(8, 1, name, 4, 20)};
  term.push_keys("<Tab><Esc>");
  EXPECT_EQ(run_form(term, {0, 0, 16, 3}, items, {FRAME, EDIT, BORDER}), 0);
  EXPECT_EQ(term.text({1, 1, 0, 15}), "| Rot   M\u00FCll   ||\n");
  EXPECT_EQ(term.attrs({1, 1, 0, 15}, LEGEND), "fbvvvvbbvvvvbbbf|\n");
  // The input was visited and left without typing, so its string keeps all six letters although
  // four are shown.
  EXPECT_EQ(name, "M\u00FCller");
}

TEST(FormTest, AVisitedSwitchShowsInTheBarWithTheCursorAfterIt) {
  MemoryTerminal term;
  std::int16_t flag = 0;
  const FormItem items[] = {FormItem::switch_item(8, 1, flag, "Yes please", "No")};
  term.push_keys("<Enter>");
  EXPECT_THROW(run_form(term, {0, 0, 22, 3}, items, {FRAME, EDIT, BORDER}), std::runtime_error);
  EXPECT_EQ(term.text({1, 1, 8, 18}), "Yes please |\n");
  EXPECT_EQ(term.attrs({1, 1, 8, 18}, LEGEND), "BBBBBBBBBBb|\n");
  // The switch starts at column 8 and its text is ten cells long, so the cursor stands at 18,
  // outside the bar.
  EXPECT_EQ(term.cursor_column(), 18);
  EXPECT_EQ(term.cursor_row(), 1);
}

TEST(FormTest, OtherKeysCanBeGivenButTabAndEscapeStay) {
  // These keys replace the arrow keys and the usual leaving key, and the cases check both sides:
  // the new keys work, and the old Down no longer moves.
  const FormKeys keys{.next = KEY_PGDN, .previous = KEY_PGUP, .leave = KEY_END};
  struct Case {
    const char* keys;
    const char* highlighted;
  };
  // E marks pre-filled text that no key has touched yet. Down is ignored as a movement but still
  // ends that state, so the same input then shows e.
  const Case cases[] = {
      {"<PgDn>", "vEvvvv"},
      {"<PgUp>", "vvvvvB"},
      {"<Down>", "evvvvv"},  // no longer a form key: the prompt goes on, ignoring it
      {"<Tab>", "vEvvvv"},
  };
  for (const Case& c : cases) {
    MemoryTerminal term;
    SetupForm form;
    term.push_keys(c.keys);
    EXPECT_THROW(form.run(term, keys), std::runtime_error) << c.keys;
    EXPECT_EQ(highlights(term), c.highlighted) << c.keys;
  }
  // Going back from the first input leads round to the button, so PgUp and then Enter leaves the
  // form through it.
  for (const char* leave : {"<End>", "<Esc>", "<PgUp><Enter>"}) {
    MemoryTerminal term;
    SetupForm form;
    term.push_keys(leave);
    EXPECT_EQ(form.run(term, keys), 0) << leave;
    EXPECT_EQ(term.keys_left(), 0u) << leave;
  }
}

TEST(FormTest, WithoutBlocksBorderOrKeysTheDefaultsApply) {
  MemoryTerminal term;
  std::string name = "ab";
  const FormItem items[] = {FormItem::label(1, 1, "Name"), FormItem::input_field(6, 1, name, 4, 10),
                            FormItem::done(6, 2, "[OK]")};
  term.push_keys("<Down>");
  EXPECT_THROW(run_form(term, {0, 0, 12, 4}, items), std::runtime_error);
  EXPECT_EQ(term.text({0, 3, 0, 12}),
            "             |\n"
            " Name ab     |\n"
            "      [OK]   |\n"
            "             |\n");
  // Box and label in 0x70, values and the button in 0x07.
  EXPECT_EQ(term.attrs({0, 3, 0, 12}, {{0x07, '.'}, {0x70, '#'}}),
            "############.|\n"
            "######....##.|\n"
            "######....##.|\n"
            "############.|\n");
  // The button has the same colour whether it is current or not, so the cursor alone shows that
  // Down has reached it: column 6 plus the four cells of "[OK]".
  EXPECT_EQ(term.cursor_column(), 10);
  EXPECT_EQ(term.cursor_row(), 2);
}

TEST(FormTest, RefusedFormsDrawNothing) {
  SetupForm form;
  const FormItem labels_only[] = {FormItem::label(1, 1, "Nothing to do")};
  struct Case {
    int width;
    std::span<const FormItem> items;
  };
  // Width 128 is refused while 127 is accepted, as the test of the screen edges shows. The last
  // two cases have a good width but no item that can be visited, so there would be nothing to wait
  // on.
  const Case cases[] = {{128, form.items}, {200, form.items}, {-1, form.items}, {36, labels_only}, {36, {}}};
  const MemoryTerminal untouched;
  for (const Case& c : cases) {
    MemoryTerminal term;
    // The result -1 tells a refused form from one that was run and left, which gives 0.
    EXPECT_EQ(run_form(term, {22, 6, c.width, 11}, c.items, {FRAME, EDIT, BORDER}), -1) << c.width;
    EXPECT_EQ(term.text({}), untouched.text({})) << c.width;
    EXPECT_EQ(term.attrs({}, LEGEND), untouched.attrs({}, LEGEND)) << c.width;
    EXPECT_EQ(term.attribute(), untouched.attribute()) << c.width;
  }
  EXPECT_EQ(form.indent, "4");
}

TEST(FormTest, FormsPastTheScreenEdgesAreCut) {
  MemoryTerminal term;
  std::int16_t flag = 0;
  // The label lies left of the grid, the last one right of it, the box's lower rows below it.
  const FormItem items[] = {FormItem::label(0, 1, "Left"), FormItem::switch_item(78, 2, flag, "On", "Off"),
                            FormItem::done(8, 1, "[Done]"), FormItem::label(100, 1, "Right"),
                            FormItem::label(2, 4, "Below")};
  term.push_keys("<Enter><Esc>");
  EXPECT_EQ(run_form(term, {-4, 22, 127, 6}, items, {FRAME, EDIT, BORDER}), 0);
  // Enter reached the switch and not the button, which lies higher on the screen: the form opens
  // on the first selectable item of the array, not of the picture.
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(term.text({22, 24, 0, 9}),
            "----------|\n"
            "    [Done]|\n"
            "          |\n");
  // The switch is still painted at its own place, on the last visible row, although the box goes
  // on past the right and lower edges.
  EXPECT_EQ(term.text({23, 24, 70, 79}),
            "          |\n"
            "    On    |\n");
  // Cells outside the grid must be dropped before they get to the terminal, which counts the
  // writes that miss it.
  EXPECT_EQ(term.offscreen_writes(), 0);
}

TEST(FormTest, ItemsThatCannotBeVisitedAreSkipped) {
  std::string name = "x";
  std::int16_t flag = 0;
  FormItem no_flag = FormItem::switch_item(1, 1, flag, "On", "Off");
  // The factory takes the flag itself, so an item without one can only be made by clearing the
  // pointer afterwards.
  no_flag.number = nullptr;
  // Three items are ruled out, each for its own reason: an input of width 0, a switch with no
  // number behind it, and an input of capacity 1, which has no room for a character, as capacity 3
  // holds two. Only the button at index 4 is left.
  const FormItem items[] = {FormItem::label(1, 1, "A"), FormItem::input_field(1, 2, name, 0, 10), no_flag,
                            FormItem::input_field(1, 3, name, 4, 1), FormItem::done(1, 4, "[Done]")};
  EXPECT_EQ(first_selectable(items), 4);
  FormState state{4};
  // With a single item to visit, moving on or back goes round to that same item, so the search has
  // to end there and the step reports stay.
  for (int key : {KEY_DOWN, KEY_UP, KEY_TAB}) {
    EXPECT_EQ(form_step(state, items, FormKeys{}, key), FormStep::stay) << key_name(key);
    EXPECT_EQ(state.current, 4) << key_name(key);
  }
  // Escape leaves whatever the current item is. The step functions are called directly here, with
  // no terminal.
  EXPECT_EQ(form_step(state, items, FormKeys{}, KEY_ESC), FormStep::leave);
}

}  // namespace
}  // namespace mivo
