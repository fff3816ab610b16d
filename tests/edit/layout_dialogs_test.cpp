// Tests for the Report Layout and Field Format forms on the screen: where they open and what they show, the
// keys that change them, what the sheet takes, and help on F1.
#include "edit/layout_dialogs.h"

#include <gtest/gtest.h>

#include "support/program.h"
#include "support/session.h"

namespace mivo {
namespace {

using test::repeat;
using test::Session;

// color-menutext, the bars (color-menubar and color-editbar alike), color-edittext, color-background.
const std::vector<std::pair<std::uint8_t, char>> LEGEND{{0x3F, 'm'}, {0x6F, 'B'}, {0x70, 'e'}, {0x1F, '.'}};

// A row of a box 44 cells wide: the text from its left edge, blanks after it.
std::string box_row(const std::string& text) { return text + std::string(44 - text.size(), ' ') + "|\n"; }

// A row of the Report Layout box, 58 cells wide: the run's, keys' and
// formats' part from its left edge, the labels' part from cell 43.
std::string layout_row(const std::string& left, const std::string& labels = "") {
  const std::string row = left + std::string(43 - left.size(), ' ') + labels;
  return row + std::string(58 - row.size(), ' ') + "|\n";
}

TEST(LayoutDialogsTest, TheReportLayoutFormOpensOnTheCursorsLineAndGivesTheRunItsSection) {
  Session s;
  s.sheet.cursor_line = 4;
  s.sheet.layout.lines[4] = {Section::page_footer, 0};
  s.term.push_keys("<Snap>3<Tab>6<Down><Enter><Snap><Up><Up><Up><Up><Up><Up><Up><Up><Enter><Snap><Esc>");
  s.workspace.layout_dialogs.report_layout();

  // 58 by 14 cells, 29 columns left of the centre and centred in the
  // window, the labels on the right.
  const ScreenGrid& form = s.term.snapshot(0);
  EXPECT_EQ(form.text({4, 17, 11, 68}),
            layout_row("") + layout_row("     Report Layout", "Labels") + layout_row("") +
                layout_row("     Lines from      5   to 5", "Across   1") +
                layout_row("     Section         Page footer", "Step") +
                layout_row("     Hide if empty   No", "Start at 1") +
                layout_row("     Group 1 key     (none)", "Copies   1") + layout_row("     Group 2 key     (none)") +
                layout_row("     Group 3 key     (none)") + layout_row("     Date format     YYYY-MM-DD") +
                layout_row("     Time format     hh:mm") + layout_row("") +
                layout_row("                          [Done]") + layout_row(""));
  // The first line's number pre-filled in the editing colours, the rest in the menu's.
  EXPECT_EQ(form.attrs({7, 7, 11, 68}, LEGEND), std::string(21, 'm') + "BBB" + std::string(34, 'm') + "|\n");
  EXPECT_EQ(form.cursor_column, 33);
  EXPECT_EQ(form.cursor_row, 7);
  EXPECT_EQ(test::hint_on(form), "Report layout: [Up/Down]=select, [ENTER]=change");

  // The sections in the order they print, the bar on the line's own.
  const ScreenGrid& menu = s.term.snapshot(1);
  EXPECT_EQ(menu.text({4, 16, 32, 49}), "                  |\n"
                                        "  Report header   |\n"
                                        "  Page header     |\n"
                                        "  Group 1 header  |\n"
                                        "  Group 2 header  |\n"
                                        "  Group 3 header  |\n"
                                        "  Body            |\n"
                                        "  Group 3 footer  |\n"
                                        "  Group 2 footer  |\n"
                                        "  Group 1 footer  |\n"
                                        "  Page footer     |\n"
                                        "  Report footer   |\n"
                                        "                  |\n");
  // The choice's list in the editing colours.
  EXPECT_EQ(menu.attrs({14, 14, 32, 49}, LEGEND), "eeBBBBBBBBBBBBBBee|\n");
  EXPECT_EQ(s.term.snapshot(2).text({7, 8, 11, 68}), layout_row("     Lines from      3   to 6", "Across   1") +
                                                        layout_row("     Section         Page header", "Step"));

  for (int line = 0; line < 8; ++line) {
    const Section expected = line >= 2 && line <= 5 ? Section::page_header : Section::body;
    EXPECT_EQ(s.sheet.layout.lines[static_cast<std::size_t>(line)].section, expected) << "line " << line + 1;
  }
  EXPECT_TRUE(s.sheet.modified);
  EXPECT_FALSE(s.screen.message_shown().has_value());
  // The screen is cleared for the editor to draw the sheet again.
  EXPECT_EQ(s.term.text({4, 17, 0, 79}), repeat(std::string(80, ' ') + "|\n", 14));
}

TEST(LayoutDialogsTest, GroupKeysAreChosenFromTheDatabasesFieldsAndFormatsTyped) {
  Session s;
  s.term.push_keys("<Down><Down><Down><Down><Enter><Snap><Down><Down><Enter><Down><Down><Down>DD.MM.YYYY<Down>hh.mm"
                   "<Down><Down><Down><Down><Down><Enter>");
  s.workspace.layout_dialogs.report_layout();
  // The keys' list over the form, "(none)" first.
  EXPECT_EQ(s.term.snapshot(0).text({8, 13, 32, 41}), "          |\n"
                                                       "  (none)  |\n"
                                                       "  name    |\n"
                                                       "  city    |\n"
                                                       "  phone   |\n"
                                                       "          |\n");
  EXPECT_EQ(s.sheet.layout.group_keys, (std::array<std::string, 3>{"city", "", ""}));
  EXPECT_EQ(s.sheet.layout.date_format, "DD.MM.YYYY");
  EXPECT_EQ(s.sheet.layout.time_format, "hh.mm");
  EXPECT_FALSE(s.sheet.layout.lines[0].is_group());
  EXPECT_FALSE(s.screen.message_shown().has_value());
}

TEST(LayoutDialogsTest, AKeyTheDatabaseLacksStaysOnOfferAndARefusalChangesNothing) {
  Session s;
  s.sheet.layout.group_keys[0] = "gone";
  s.sheet.layout.lines[0] = {Section::group_header, 1};
  const ReportLayout before = s.sheet.layout;
  // The line to Group 2 header, and the date's format typed: a second
  // level without a key refuses the whole form.
  s.term.push_keys("<Snap><Down><Down><Enter><Down><Enter><Down><Down><Down><Down><Down>DD<Esc>");
  s.workspace.layout_dialogs.report_layout();
  EXPECT_EQ(s.term.snapshot(0).text({8, 10, 11, 68}), layout_row("     Section         Group 1 header", "Step") +
                                                         layout_row("     Hide if empty   No", "Start at 1") +
                                                         layout_row("     Group 1 key     gone", "Copies   1"));
  EXPECT_EQ(s.message(), "No such group: give it a key in the report layout");
  EXPECT_EQ(s.sheet.layout, before);
  EXPECT_FALSE(s.sheet.modified);
}

TEST(LayoutDialogsTest, TheFieldFormatFormSetsADatabaseFieldsNumberFormat) {
  Session s;
  SheetField* f = s.add(FIELD_DATABASE, 3, 0, 10, "city");
  s.term.push_keys(
      "<Snap><Enter><Down><Enter><Down>2<Down><Enter><Down><Enter><Down><Down><Enter><Down><Enter><Down><Enter>");
  s.workspace.layout_dialogs.format_field(*f);
  // A database field's form: its number format alone, 44 by 11 cells.
  const ScreenGrid& form = s.term.snapshot(0);
  EXPECT_EQ(form.text({6, 16, 18, 61}), box_row("") + box_row("     Field Format") + box_row("") +
                                            box_row("     Align           Left") +
                                            box_row("     Decimals            blank: as written") +
                                            box_row("     Thousands       none") + box_row("     Decimal mark    .") +
                                            box_row("     Blank when zero No    Close up No") + box_row("") +
                                            box_row("                   [Done]") + box_row(""));
  // The choices of one list are as wide as its widest: "Left" and its blanks.
  EXPECT_EQ(form.attrs({9, 9, 18, 61}, LEGEND), std::string(21, 'm') + "BBBBBB" + std::string(17, 'm') + "|\n");
  EXPECT_EQ(test::hint_on(form), "Field format: [Up/Down]=select, [ENTER]=change");

  const NumberFormat& n = f->format.number;
  EXPECT_EQ(n.align, Align::right);
  EXPECT_EQ(n.decimals, 2);
  EXPECT_EQ(n.thousands.text(), ",");
  EXPECT_EQ(n.mark.text(), ".");
  EXPECT_TRUE(n.blank_when_zero);
  EXPECT_TRUE(f->format.close_up);
  EXPECT_EQ(f->format.computed, Computed::none);
  EXPECT_STREQ(f->text, "city");
}

TEST(LayoutDialogsTest, TheFieldFormatFormOfAComputedValueChangesWhatItIsTakenOver) {
  Session s;
  s.sheet.layout.group_keys[0] = "city";
  s.sheet.layout.lines[2] = {Section::group_footer, 1};
  SheetField* f = s.add(FIELD_COMPUTED, 3, 2, 10, "phone");
  f->format.computed = Computed::sum;
  f->format.scope = Scope::group;
  f->format.level = 1;
  // Over: from Group 1 up to Report.
  s.term.push_keys("<Snap><Down><Down><Enter><Up><Up><Enter><Esc>");
  s.workspace.layout_dialogs.format_field(*f);
  EXPECT_EQ(s.term.snapshot(0).text({4, 17, 18, 61}),
            box_row("") + box_row("     Field Format") + box_row("") + box_row("     Value           Sum") +
                box_row("     Of field        phone") + box_row("     Over            Group 1") +
                box_row("     Align           Left") + box_row("     Decimals            blank: as written") +
                box_row("     Thousands       none") + box_row("     Decimal mark    .") +
                box_row("     Blank when zero No    Close up No") + box_row("") + box_row("                   [Done]") +
                box_row(""));
  EXPECT_EQ(f->format.scope, Scope::report);
  EXPECT_EQ(f->format.computed, Computed::sum);
  EXPECT_STREQ(f->text, "phone");
}

TEST(LayoutDialogsTest, ATextLiteralTakesNoFormatAndNoFormOpens) {
  Session s;
  SheetField* f = s.add(FIELD_LITERAL, 3, 0, 5, "Hello");
  s.screen.clear_screen();
  s.workspace.layout_dialogs.format_field(*f);
  EXPECT_EQ(s.message(), "A text literal takes no format");
  EXPECT_EQ(s.term.text({4, 17, 18, 61}), repeat(std::string(44, ' ') + "|\n", 14));
  EXPECT_EQ(f->format, FieldFormat{});
}

TEST(LayoutDialogsTest, TheLabelsAndTheLinesLeftOutWhenEmptyAreTypedInTheForm) {
  Session s;
  s.sheet.cursor_line = 1;
  // Lines 2 to 4 left out when empty; 3 across, a step of 26, the fifth
  // label first, two copies of each.
  s.term.push_keys("<Tab>4<Down><Down><Enter><Down><Down><Down><Down><Down><Down>3<Down>26<Down><BS>5<Down><BS>2"
                   "<Snap><Down><Enter>");
  s.workspace.layout_dialogs.report_layout();
  EXPECT_EQ(s.term.snapshot(0).text({7, 10, 11, 68}), layout_row("     Lines from      2   to 4", "Across   3") +
                                                         layout_row("     Section         Body", "Step     26") +
                                                         layout_row("     Hide if empty   Yes", "Start at 5") +
                                                         layout_row("     Group 1 key     (none)", "Copies   2"));
  const ReportLayout& l = s.sheet.layout;
  EXPECT_EQ(l.labels, (LabelLayout{3, 26, 5, 2}));
  for (int line = 0; line < 6; ++line) EXPECT_EQ(l.hide_empty[static_cast<std::size_t>(line)], line >= 1 && line <= 3);
  EXPECT_TRUE(s.sheet.modified);
  EXPECT_FALSE(s.screen.message_shown().has_value());

  // Opened on a line that is left out, the form says so; a step typed away
  // is the sheet's width again.
  s.sheet.modified = false;
  s.sheet.cursor_line = 2;
  s.term.push_keys("<Snap><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><BS><BS><Down><Down><Down><Enter>");
  s.workspace.layout_dialogs.report_layout();
  EXPECT_EQ(s.term.snapshot(1).text({9, 9, 11, 68}), layout_row("     Hide if empty   Yes", "Start at 5"));
  EXPECT_EQ(l.labels, (LabelLayout{3, 0, 5, 2}));
  EXPECT_TRUE(s.sheet.modified);
}

TEST(LayoutDialogsTest, LabelNumbersOutOfBoundsRefuseTheWholeForm) {
  const struct {
    const char* keys;  // from the Across field
    const char* message;
  } cases[] = {
      {"<BS>9", "Labels across are 1 to 8"},
      {"<BS>0", "Labels across are 1 to 8"},
      {"<Down>0", "A step is 1 to 999 columns, or none for the sheet's width"},
      {"<Down>x", "A step is 1 to 999 columns, or none for the sheet's width"},
      {"<Down><Down><BS>0", "The label to start at is 1 to 999"},
      {"<Down><Down><Down><BS>", "Copies are 1 to 999"},
  };
  for (const auto& c : cases) {
    Session s;
    const ReportLayout before = s.sheet.layout;
    // The line given to the report header too: nothing of the form is taken.
    s.term.push_keys(std::string("<Down><Down><Enter><Up><Up><Up><Up><Up><Enter><Down><Down><Down><Down><Down><Down><Down>") +
                     c.keys + "<Esc>");
    s.workspace.layout_dialogs.report_layout();
    EXPECT_EQ(s.message(), c.message) << c.keys;
    EXPECT_EQ(s.sheet.layout, before) << c.keys;
    EXPECT_FALSE(s.sheet.modified) << c.keys;
  }
}

// Enter on a field, then "f": the Field Format form.
TEST(LayoutDialogsTest, TheFieldMenusFormatFieldOpensTheForm) {
  Session s;
  s.add(FIELD_DATABASE, 0, 0, 10, "city");
  s.edit("<Enter>f<Snap><Esc>");
  EXPECT_EQ(s.term.snapshot(0).text({7, 7, 18, 61}), box_row("     Field Format"));
}

// The forms are 14 rows high: in the zoom layout they open on the window's
// first row and end above the hint line.
TEST(LayoutDialogsTest, InTheZoomLayoutTheFormsKeepClearOfTheHintLine) {
  Session s;
  s.zoom();
  SheetField* f = s.add(FIELD_COMPUTED, 0, 0, 5, nullptr);
  f->format.computed = Computed::count;
  s.term.push_keys("<Snap><Esc><Snap><Esc>");
  s.workspace.layout_dialogs.report_layout();
  s.workspace.layout_dialogs.format_field(*f);
  const ScreenGrid& layout = s.term.snapshot(0);
  EXPECT_EQ(layout.text({2, 3, 3, 60}), layout_row("") + layout_row("     Report Layout", "Labels"));
  EXPECT_EQ(layout.text({14, 15, 3, 60}), layout_row("                          [Done]") + layout_row(""));
  EXPECT_EQ(test::hint_on(layout, 16), "Report layout: [Up/Down]=select, [ENTER]=change");
  const ScreenGrid& format = s.term.snapshot(1);
  EXPECT_EQ(format.text({3, 3, 10, 53}), box_row("     Field Format"));
  EXPECT_EQ(format.text({14, 15, 10, 53}), box_row("                   [Done]") + box_row(""));
  EXPECT_EQ(test::hint_on(format, 16), "Field format: [Up/Down]=select, [ENTER]=change");
  EXPECT_EQ(s.term.offscreen_writes(), 0);
}

TEST(LayoutDialogsTest, F1ShowsWhatTheItemsMeanAndTheFormGoesOn) {
  Session s;
  s.term.push_keys("<Snap><F1><Snap><Esc><Snap><Tab>3<Esc>");
  s.workspace.layout_dialogs.report_layout();
  const std::string help = s.term.snapshot(1).text({0, 24, 0, 79});
  EXPECT_NE(help.find("Help: report layout"), std::string::npos);
  EXPECT_NE(help.find("Lines          a run of lines, 1 to 60 as the status line"), std::string::npos) << help;
  EXPECT_EQ(s.term.snapshot(2).cells, s.term.snapshot(0).cells);
  // The form went on: Tab to the last line, whose number the 3 replaced.
  EXPECT_EQ(s.message(), "(none)");
  EXPECT_FALSE(s.sheet.modified);
}

}  // namespace
}  // namespace mivo
