// Tests for creating and changing fields through the dialogs.
#include "edit/field_dialogs.h"

#include <gtest/gtest.h>

#include "support/program.h"
#include "support/session.h"

namespace mivo {
namespace {

using test::repeat;
using test::Session;

// The prompt lies on the very cells the text will take: sheet cell (10, 2) is screen cell (14, 4).
// Its bar runs over 72 - 10 = 62 cells, from screen column 14 to 75, and the checked range adds
// one cell on each side to show that it stops there. After Enter the same cells return to the
// sheet's colour.
TEST(FieldDialogsTest, ALiteralIsTypedOnItsOwnCells) {
  Session s;
  s.sheet.cursor_column = 10;
  s.sheet.cursor_line = 2;
  s.edit("<Enter><Snap>l<Snap>Hello<Snap><Enter><Snap>");
  EXPECT_EQ(s.fields_of(2), (std::vector<std::string>{"10:5:Hello"}));
  const ScreenGrid& type_menu = s.term.snapshot(0);
  EXPECT_EQ(type_menu.text({4, 8, 14, 36}), "                       |\n"
                                            "  Text literal    [L]  |\n"
                                            "  Database field  [F]  |\n"
                                            "  Computed value  [C]  |\n"
                                            "                       |\n");
  EXPECT_EQ(type_menu.text({23, 23, 29, 49}), "   Select field type |\n");
  const ScreenGrid& prompt = s.term.snapshot(1);
  EXPECT_EQ(prompt.text({23, 23, 20, 60}), "  Enter literal text to place in report  |\n");
  EXPECT_EQ(prompt.cursor_column, 14);
  EXPECT_EQ(prompt.cursor_row, 4);
  // The prompt covers the room to the sheet's edge, in the menu colours.
  EXPECT_EQ(prompt.attrs({4, 4, 13, 76}, {{0x78, 's'}, {0x3F, 'm'}, {0x6F, 'B'}, {0x1F, '.'}}),
            "s" + std::string(62, 'B') + ".|\n");
  EXPECT_EQ(s.term.snapshot(2).text({4, 4, 14, 20}), "Hello  |\n");
  EXPECT_EQ(s.term.snapshot(2).cursor_column, 19);
  EXPECT_EQ(s.term.snapshot(3).text({4, 4, 14, 20}), "Hello  |\n");
  EXPECT_EQ(s.term.snapshot(3).attr_at(14, 4), 0x78);
}

// A record taken from the pool for a new literal must be given back on each of these ways out, so
// the pool's use is checked as well as the line. A record that was merely off the line would pass
// the first check and fail the second.
TEST(FieldDialogsTest, AnEmptyOrCancelledLiteralLeavesNoField) {
  for (const char* keys : {"<Enter>l<Enter>", "<Enter>labc<Esc>", "<Enter><Esc>", "<Enter>l<C-u><Enter>"}) {
    Session s;
    s.edit(keys);
    EXPECT_TRUE(s.fields_of(0).empty()) << keys;
    EXPECT_EQ(s.sheet.pool_used(), 0u) << keys;
  }
}

// The room ends at the next field or at the sheet's edge, whichever comes first: 15 - 10 = 5 cells
// in the first session and 72 - 10 = 62 in the second. Further characters are dropped and the text
// so far is kept.
TEST(FieldDialogsTest, ALiteralCannotGrowPastTheNextFieldOrTheSheetEdge) {
  Session s;
  s.add(FIELD_LITERAL, 15, 0, 1, "x");
  s.sheet.cursor_column = 10;
  s.edit("<Enter>labcdefgh<Enter>");
  EXPECT_EQ(s.fields_of(0), (std::vector<std::string>{"10:5:abcde", "15:1:x"}));

  Session t;
  t.sheet.cursor_column = 10;
  t.edit("<Enter>l" + std::string(70, 'z') + "<Enter>");
  EXPECT_EQ(t.fields_of(0), (std::vector<std::string>{"10:62:" + std::string(62, 'z')}));
}

// Length is measured in screen cells, neither in bytes nor in code points. The first text has five
// narrow letters, a space and two wide characters, so 5 + 1 + 2 * 2 = 10.
TEST(FieldDialogsTest, ALiteralsLengthAndRoomAreCells) {
  Session s;
  s.edit("<Enter>lGr\u00FC\u00DFe \u65E5\u672C<Enter>");
  EXPECT_EQ(s.fields_of(0), (std::vector<std::string>{"0:10:Gr\u00FC\u00DFe \u65E5\u672C"}));

  // A syllable with its vowel sign, an emoji sequence and a flag: two cells each.
  Session c;
  // The joiner has no key of its own to type, so it is given by its code point. It has to stay
  // inside the emoji sequence, or the two pictures would count as four cells and the total would
  // be 8 instead of 6.
  c.edit("<Enter>l\u0915\u093F\U0001F469<0x200D>\U0001F4BB\U0001F1F3\U0001F1F4<Enter><Snap>");
  EXPECT_EQ(c.fields_of(0), (std::vector<std::string>{"0:6:\u0915\u093F\U0001F469\u200D\U0001F4BB\U0001F1F3\U0001F1F4"}));
  EXPECT_EQ(c.term.snapshot(0).text({2, 2, 4, 11}), "\u0915\u093F\U0001F469\u200D\U0001F4BB\U0001F1F3\U0001F1F4  |\n");

  // Five cells to the next field: two wide characters fit, the third does not.
  Session t;
  t.add(FIELD_LITERAL, 15, 0, 1, "x");
  t.sheet.cursor_column = 10;
  t.edit("<Enter>l\u65E5\u672C\u8A9Ea<Enter><Snap>");
  // A character that doesn't fit is skipped without ending the input. After two wide characters
  // one cell is left, and the "a" typed after the refused third still takes it: 2 + 2 + 1 = 5.
  EXPECT_EQ(t.fields_of(0), (std::vector<std::string>{"10:5:\u65E5\u672Ca", "15:1:x"}));
  EXPECT_EQ(t.term.snapshot(0).text({2, 2, 14, 20}), "\u65E5\u672Cax |\n");
}

// The menu can't fit beside anything, so it starts at screen column 0 and its text is cut at
// column 79: two blanks and 78 of the 980 letters. Only the display is cut, and the field still
// gets the whole name.
TEST(FieldDialogsTest, ANameWiderThanTheScreenStillOpensTheNameMenuCutAtTheEdge) {
  const std::string long_name(980, 'w');
  Session s({"a", long_name});
  // Of the last three Enters the first picks the name, the second accepts the length of 0 and the
  // third takes [DONE] in the flags menu.
  s.edit("<Enter>f<Down><Snap><Enter><Enter><Enter>");
  EXPECT_EQ(s.fields_of(0), (std::vector<std::string>{"0:0:" + long_name}));
  const ScreenGrid& menu = s.term.snapshot(0);
  EXPECT_EQ(menu.text({3, 4, 0, 79}), "  a" + std::string(77, ' ') + "|\n  " + std::string(78, 'w') + "|\n");
  EXPECT_EQ(s.term.offscreen_writes(), 0);
}

// An existing literal is treated differently from a new one when the dialog ends without text:
// Escape restores what it had, and an empty text keeps the field with length 0 where a new one
// would be removed.
TEST(FieldDialogsTest, EditingALiteralStartsFromItsTextAndEscapeKeepsIt) {
  Session s;
  s.add(FIELD_LITERAL, 0, 0, 4, "Name");
  s.edit("<Enter>e<Snap><End>s<Enter>");
  EXPECT_EQ(s.fields_of(0), (std::vector<std::string>{"0:5:Names"}));
  EXPECT_EQ(s.term.snapshot(0).text({2, 2, 4, 8}), "Name |\n");
  EXPECT_EQ(s.term.snapshot(0).attr_at(4, 2), 0x6F);  // pre-filled: the bar colour
  Session t;
  t.add(FIELD_LITERAL, 0, 0, 4, "Name");
  t.edit("<Enter>eXYZ<Esc>");
  EXPECT_EQ(t.fields_of(0), (std::vector<std::string>{"0:4:Name"}));
  Session u;
  u.add(FIELD_LITERAL, 0, 0, 4, "Name");
  u.edit("<Enter>e<C-u><Enter>");  // edited down to nothing: stays with length 0
  EXPECT_EQ(u.fields_of(0), (std::vector<std::string>{"0:0:"}));
}

// Walks through the three steps of a database field: name menu, length bar, flags menu. The name
// menu opens at the sheet's top left corner, while the flags menu opens at the field, screen cell
// (7, 3).
TEST(FieldDialogsTest, ADatabaseFieldTakesNameLengthAndFlags) {
  Session s;
  s.sheet.cursor_column = 3;
  s.sheet.cursor_line = 1;
  // Six steps right and one left give a length of 5, which shows that the bar shrinks as well as
  // grows.
  s.edit("<Enter>f<Snap><Down><Enter><Snap>" + repeat("<Right>", 6) + "<Left><Snap><Enter><Snap><Enter>");
  EXPECT_EQ(s.fields_of(1), (std::vector<std::string>{"3:5:city"}));
  EXPECT_EQ(s.sheet.line_list(1)->kind, FIELD_DATABASE);
  EXPECT_EQ(s.sheet.line_list(1)->text, s.catalogue.field_name(1));  // the catalogue's own name
  // The value a new field starts with, matching the flags menu below: offset +0 with fill and trim
  // both on. Switching both off gives 0, as the test of the flags menu shows.
  EXPECT_EQ(s.sheet.line_list(1)->flags, 24);
  const ScreenGrid& names = s.term.snapshot(0);
  EXPECT_EQ(names.text({2, 6, 4, 12}), "         |\n"
                                       "  name   |\n"
                                       "  city   |\n"
                                       "  phone  |\n"
                                       "         |\n");
  EXPECT_EQ(names.attr_at(6, 3), 0x6F);  // the first name is selected for a new field
  const ScreenGrid& start = s.term.snapshot(1);
  EXPECT_EQ(start.text({21, 21, 0, 10}), "    L:0    |\n");
  EXPECT_EQ(start.text({23, 23, 18, 61}), "  Use <- and -> to specify the field length |\n");
  EXPECT_EQ(start.cursor_column, 7);
  const ScreenGrid& bar = s.term.snapshot(2);
  EXPECT_EQ(bar.text({21, 21, 0, 10}), "    L:5    |\n");
  // The range starts one cell before the field. Five cells in the menu colour are the length, and
  // the cell after them, where the cursor stands, has a colour of its own: 3 + 4 + 5 = 12.
  EXPECT_EQ(bar.attrs({3, 3, 6, 13}, {{0x78, 's'}, {0x3F, 'm'}, {0x70, 'f'}}), "smmmmmfs|\n");
  EXPECT_EQ(bar.cursor_column, 12);
  const ScreenGrid& flags = s.term.snapshot(3);
  EXPECT_EQ(flags.text({3, 8, 7, 29}), "                       |\n"
                                       "  Offset ...... [+0]   |\n"
                                       "  Fill ........ [ON]   |\n"
                                       "  Trim ........ [ON]   |\n"
                                       "        [DONE]         |\n"
                                       "                       |\n");
  EXPECT_EQ(flags.attr_at(9, 7), 0x6F);  // [DONE] is selected first
}

// The room is 8 - 5 = 3 cells up to the "x". Five steps right therefore stop at 3, with the cursor
// at 5 + 4 + 3 = 12, on the screen cell of the neighbour but without covering it in the stored
// length.
TEST(FieldDialogsTest, TheLengthBarStaysWithinZeroAndTheRoom) {
  Session s;
  s.add(FIELD_LITERAL, 8, 0, 1, "x");
  s.sheet.cursor_column = 5;
  // Left at 0 does nothing; Right stops at the room of 3; Enter at 0 is allowed.
  s.edit("<Enter>f<Enter><Left><Snap>" + repeat("<C-f>", 5) + "<Snap><C-b><C-b><C-b><Snap><Enter><Enter>");
  EXPECT_EQ(s.term.snapshot(0).text({21, 21, 4, 6}), "L:0|\n");
  EXPECT_EQ(s.term.snapshot(1).text({21, 21, 4, 6}), "L:3|\n");
  EXPECT_EQ(s.term.snapshot(1).cursor_column, 12);
  EXPECT_EQ(s.term.snapshot(2).text({21, 21, 4, 6}), "L:0|\n");
  EXPECT_EQ(s.fields_of(0), (std::vector<std::string>{"5:0:name", "8:1:x"}));
}

// The cases stop at the name menu, in the length bar by Escape and by a colon, and in the flags
// menu. Even the last, with name and length already chosen, must remove the record from both the
// line and the pool.
TEST(FieldDialogsTest, CancellingANewDatabaseFieldAtAnyStepRemovesIt) {
  for (const char* keys : {"<Enter>f<Esc>", "<Enter>f<Enter><Right><Esc>", "<Enter>f<Enter><Right>:",
                           "<Enter>f<Enter><Right><Enter><Esc>"}) {
    Session s;
    s.edit(keys);
    EXPECT_TRUE(s.fields_of(0).empty()) << keys;
    EXPECT_EQ(s.sheet.pool_used(), 0u) << keys;
  }
}

// The steps store their results one by one, so cancelling a later step doesn't undo an earlier
// one. Up moves from "phone" to "city", which is kept, while the two steps in the cancelled length
// bar are not and the length stays 6.
TEST(FieldDialogsTest, EditingKeepsWhatEarlierStepsStored) {
  Session s;
  SheetField* f = s.add(FIELD_DATABASE, 0, 0, 6, "phone");
  // A new name, then Escape in the length bar: the old length, the new name.
  s.edit("<Enter>e<Snap><Up><Enter><Right><Right><Esc>");
  EXPECT_EQ(f->text, s.catalogue.field_name(1));
  EXPECT_EQ(f->length, 6);
  EXPECT_EQ(f->kind, FIELD_DATABASE);
  EXPECT_EQ(s.term.snapshot(0).attr_at(6, 5), 0x6F);  // the current name, "phone", is preselected
}

// The offset goes from +0 to +3 and back to +0 on the fourth "o", so it adds nothing to the final
// flags. With fill and trim switched off too, the value ends at 0.
TEST(FieldDialogsTest, FlagsCycleTheOffsetAndToggleFillAndTrim) {
  Session s;
  SheetField* f = s.add(FIELD_DATABASE, 0, 0, 4, "name");
  // The two Enters after "e" accept the current name and length, which leads to the flags menu
  // without changing them.
  s.edit("<Enter>e<Enter><Enter><Snap>o<Snap>o<Snap>o<Snap>o<Snap>f<Snap>t<Snap><Esc>");
  // The shorter entries have a trailing blank because the checked range is wide enough for
  // "[OFF]".
  const char* offsets[] = {"[+0] ", "[+1] ", "[+2] ", "[+3] ", "[+0] "};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.term.snapshot(static_cast<std::size_t>(i)).text({3, 3, 6, 24}),
              std::string("Offset ...... ") + offsets[i] + "|\n")
        << i;
  }
  EXPECT_EQ(s.term.snapshot(5).text({4, 5, 6, 24}), "Fill ........ [OFF]|\n"
                                                    "Trim ........ [ON] |\n");
  EXPECT_EQ(s.term.snapshot(6).text({4, 5, 6, 24}), "Fill ........ [OFF]|\n"
                                                    "Trim ........ [OFF]|\n");
  EXPECT_EQ(s.term.snapshot(6).attr_at(6, 5), 0x6F);  // the chosen item stays selected
  // Escape keeps the changes made so far.
  EXPECT_EQ(f->flags, 0);
}

TEST(FieldDialogsTest, MenusOpenBesideTheField) {
  Session s;
  s.add(FIELD_DATABASE, 60, 0, 4, "name");
  s.add(FIELD_DATABASE, 0, 17, 4, "name");
  s.sheet.cursor_column = 10;
  // The type menu of a new field at column 60 opens at screen column 53.
  SheetField* at60 = s.sheet.line_list(0);
  at60->kind = FIELD_LITERAL;
  // Empties the cell at column 60 again, so that Enter there opens the type menu for a new field
  // and not the manipulate menu.
  s.sheet.discard_field(at60, true);
  s.sheet.cursor_column = 60;
  s.sheet.cursor_line = 0;
  s.edit("<Enter><Snap><Esc>" + repeat("<Down>", 17) + "<Home><Enter>e<Enter><Enter><Snap><Esc>");
  // The menu is 23 cells wide and 60 + 23 would pass the width of 72, so it starts at 72 - 23 =
  // 49, plus the indent of 4.
  EXPECT_EQ(s.term.snapshot(0).text({2, 3, 53, 75}), "                       |\n"
                                                     "  Text literal    [L]  |\n");
  // The flags menu of a field on the last window row opens at screen row 14.
  EXPECT_EQ(s.term.snapshot(1).text({14, 15, 4, 26}), "                       |\n"
                                                      "  Offset ...... [+0]   |\n");
}

// With an empty catalogue there is no name to choose, and the field started by Enter must not stay
// behind.
TEST(FieldDialogsTest, ADatabaseWithoutFieldsOffersNoNames) {
  Session s(std::vector<std::string>{});
  s.edit("<Enter>f");
  EXPECT_TRUE(s.fields_of(0).empty());
}

TEST(FieldDialogsTest, AFullPoolShowsItsMessageAndNoDialog) {
  Session s;
  for (int i = 0; i < 511; ++i) s.sheet.create_field(static_cast<std::int16_t>(i % 72), 59, true);
  // The message has to come straight after Enter. If the type menu opened first, the user would
  // make choices for a field that can't be stored.
  s.edit("<Enter><Snap>");
  EXPECT_EQ(s.term.snapshot(0).text({21, 21, 20, 59}), " >>> Not enough memory for new field <<<|\n");
  EXPECT_TRUE(s.fields_of(0).empty());
}

TEST(FieldDialogsTest, ATextThatDoesNotFitThePoolDropsANewLiteralAndKeepsAnOldText) {
  Session s;
  SheetField* old = s.add(FIELD_LITERAL, 0, 1, 3, "old");
  // Fill the pool with loose records, then free one: room for a field record
  // but not for a text as well.
  SheetField* last = nullptr;
  while (SheetField* f = s.sheet.create_field(0, 59, false).value_or(nullptr)) last = f;
  s.sheet.discard_field(last, false);
  // The new literal gets the one free record but not room for 20 more characters, so the record is
  // dropped. The second half edits the old literal, where failure must leave the stored text and
  // its length as they were.
  s.edit("<Enter>l" + std::string(20, 'n') + "<Enter><Snap><Down><Enter>e" + std::string(30, 'w') + "<Enter><Snap>");
  EXPECT_TRUE(s.fields_of(0).empty());
  EXPECT_EQ(s.term.snapshot(0).text({21, 21, 19, 60}), " >>> Not enough memory to save string <<< |\n");
  EXPECT_EQ(s.fields_of(1), (std::vector<std::string>{"0:3:old"}));
  // Looks through the pointer taken before the edit, to show that the old record is still in place
  // with its text unharmed.
  EXPECT_STREQ(old->text, "old");
  EXPECT_EQ(s.term.snapshot(1).text({21, 21, 19, 60}), " >>> Not enough memory to save string <<< |\n");
  EXPECT_EQ(s.term.snapshot(1).text({3, 3, 4, 8}), "old  |\n");
}

// A computed value is the type menu's third kind: its value, the field it
// takes and what it is taken over, each a menu beside the field, then the
// length and the flags as for a database field.
TEST(FieldDialogsTest, AComputedValueIsPlacedThroughTheTypeMenu) {
  Session s;
  s.sheet.layout.group_keys[0] = "city";
  s.sheet.layout.lines[5] = {Section::group_footer, 1};
  s.sheet.cursor_column = 10;
  s.sheet.cursor_line = 5;
  // After "c" for the kind, "s" chooses the sum, two Downs and Enter choose "phone", and Enter
  // takes the preselected group. The digit 8 then sets the length at once, without eight steps
  // right, and the last two Enters accept length and flags.
  s.edit("<Enter>c<Snap>s<Down><Down><Enter><Snap><Enter>8<Enter><Enter>");
  const ScreenGrid& values = s.term.snapshot(0);
  EXPECT_EQ(values.text({7, 18, 14, 36}), "                       |\n"
                                          "  Page number     [P]  |\n"
                                          "  Number of pages [N]  |\n"
                                          "  Date            [D]  |\n"
                                          "  Time            [T]  |\n"
                                          "  Record number   [R]  |\n"
                                          "  Count           [C]  |\n"
                                          "  Sum             [S]  |\n"
                                          "  Minimum         [I]  |\n"
                                          "  Maximum         [X]  |\n"
                                          "  Average         [A]  |\n"
                                          "                       |\n");
  EXPECT_EQ(test::hint_on(values), "Select the value the report computes");
  // What it is taken over: the report, the page and the groups the sheet
  // has, the bar on its line's own group.
  const ScreenGrid& scopes = s.term.snapshot(1);
  EXPECT_EQ(scopes.text({7, 11, 14, 36}), "                       |\n"
                                          "  Report          [R]  |\n"
                                          "  Page            [P]  |\n"
                                          "  Group 1         [1]  |\n"
                                          "                       |\n");
  EXPECT_EQ(scopes.attrs({10, 10, 14, 36}, {{0x3F, 'm'}, {0x6F, 'B'}}), "mmBBBBBBBBBBBBBBBBBBBmm|\n");
  ASSERT_EQ(s.fields_of(5), (std::vector<std::string>{"10:8:phone"}));
  // The name alone doesn't tell a sum over "phone" from the plain database field, so kind, value
  // and scope are checked separately.
  const SheetField* f = s.sheet.line_list(5);
  EXPECT_EQ(f->kind, FIELD_COMPUTED);
  EXPECT_EQ(f->format.computed, Computed::sum);
  EXPECT_EQ(f->format.scope, Scope::group);
  EXPECT_EQ(f->format.level, 1);
  EXPECT_EQ(f->flags, 24);
}

TEST(FieldDialogsTest, AComputedValueIsRefusedWhereItHasNoMeaningAndNoFieldIsLeft) {
  const struct {
    const char* what;
    LineSection section;
    const char* keys;
    const char* message;
  } cases[] = {
      {"the report's count in the report header", {Section::report_header, 0}, "<Enter>cc<Enter><Snap>",
       "The report's value has no meaning in its header"},
      {"the page's sum in the page header", {Section::page_header, 0}, "<Enter>cs<Enter>p<Snap>",
       "A page's value has no meaning in a report or page header"},
      {"a record's number in the page footer", {Section::page_footer, 0}, "<Enter>cr<Enter><Snap>",
       "A record's number has no meaning outside body and group lines"},
  };
  for (const auto& c : cases) {
    // Adds the case's description to a failure, since the three cases share the same checks.
    SCOPED_TRACE(c.what);
    Session s;
    s.sheet.layout.lines[0] = c.section;
    // Only the sum asks for a field, so its first Enter takes the first name and "p" then chooses
    // the page. For the count and the record's number the Enter answers the question of what the
    // value is taken over.
    s.edit(c.keys);
    EXPECT_TRUE(s.fields_of(0).empty());
    EXPECT_EQ(s.sheet.pool_used(), 0u);
    EXPECT_EQ(test::message_on(s.term.snapshot(0)), c.message);
  }
}

// Edit field on a computed value runs its steps again; one cancelled leaves
// the value as it was, and a record's number is offered no page.
TEST(FieldDialogsTest, EditingAComputedValueKeepsItWhenAStepIsCancelled) {
  Session s;
  SheetField* f = s.add(FIELD_COMPUTED, 0, 0, 6, "phone");
  f->format.computed = Computed::sum;
  // "r" has been chosen when Escape comes, but the field must still be a sum over "phone". Unlike
  // the name of a database field, the new value isn't stored step by step before the choice is
  // complete.
  s.edit("<Enter>e<Snap>r<Snap><Esc>");
  // The bar starts on the value it computes.
  EXPECT_EQ(s.term.snapshot(0).attrs({9, 9, 4, 26}, {{0x3F, 'm'}, {0x6F, 'B'}}), "mmBBBBBBBBBBBBBBBBBBBmm|\n");
  EXPECT_EQ(s.term.snapshot(1).text({2, 4, 4, 26}), "                       |\n"
                                                    "  Report          [R]  |\n"
                                                    "                       |\n");
  EXPECT_EQ(f->format.computed, Computed::sum);
  EXPECT_STREQ(f->text, "phone");

  // This time the steps are completed. A count takes no field, so no name is asked for: the three
  // Enters accept the scope, the length and the flags. The old name is cleared, so the text
  // becomes null, while the length of 6 is carried over.
  s.edit("<Enter>ec<Enter><Enter><Enter>");
  EXPECT_EQ(f->format.computed, Computed::count);
  EXPECT_EQ(f->text, nullptr);
  EXPECT_EQ(f->length, 6);
}

}  // namespace
}  // namespace mivo
