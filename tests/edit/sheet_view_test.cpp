// Tests for the sheet view: positions, colours, edge bars, clipping, status line.
#include "edit/sheet_view.h"

#include <gtest/gtest.h>

#include "support/session.h"

namespace mivo {
namespace {

using test::repeat;

// Legend of the default colours.
const std::vector<std::pair<std::uint8_t, char>> LEGEND = {
    {0x1F, '.'},  // color-background
    {0x78, 's'},  // color-browsetext: sheet area and literals
    {0x6F, 'D'},  // color-browsebar: database fields
    {0x74, 'h'},  // color-browsehead: sheet name
};

// The view of a fresh session, on a screen cleared in the background colour.
class SheetViewTest : public ::testing::Test, public test::Session {
 public:
  SheetViewTest() { screen.clear_screen(); }
};

TEST_F(SheetViewTest, DrawsFieldsAtTheirCellsInTheirColours) {
  add(FIELD_LITERAL, 10, 3, 5, "Total");
  add(FIELD_DATABASE, 0, 3, 10, "name");
  add(FIELD_DATABASE, 20, 3, 2, "city");
  view.draw_sheet();
  // Sheet line 3 is screen row 5; sheet column x is screen column x + 4.
  EXPECT_EQ(term.text({5, 5, 2, 27}), "  name      Total     ci  |\n") << term.dump();
  EXPECT_EQ(term.attrs({5, 5, 2, 27}, LEGEND), "..DDDDDDDDDDssssssssssDDss|\n");
  EXPECT_EQ(term.attrs({5, 5, 72, 79}, LEGEND), "ssss....|\n");  // the area ends at column 75
}

TEST_F(SheetViewTest, AFieldWithoutANameIsABlankBar) {
  SheetField* f = add(FIELD_DATABASE, 2, 0, 4, "missing");
  EXPECT_EQ(f->text, nullptr);
  view.draw_sheet();
  EXPECT_EQ(term.text({2, 2, 4, 11}), "        |\n");
  EXPECT_EQ(term.attrs({2, 2, 4, 11}, LEGEND), "ssDDDDss|\n");
}

TEST_F(SheetViewTest, HeadLineShowsTheSheetName) {
  sheet.name = "labels";
  term.set_attribute(0x4E);
  term.move(0, 1);
  term.put_text(std::string(80, 'x'));
  view.draw_sheet();
  EXPECT_EQ(term.text({1, 1, 0, 19}), "xxxxxxxx labels     |\n");
  EXPECT_EQ(term.attrs({1, 1, 0, 19}, LEGEND), "????????hhhhhhhh....|\n");
  EXPECT_EQ(term.attr_at(79, 1), 0x1F);
}

TEST_F(SheetViewTest, AFieldScrolledOutOnTheLeftIsNotDrawnAtAll) {
  sheet.settings.width = 100;
  sheet.settings.indent = 0;
  sheet.left_column = 20;
  add(FIELD_LITERAL, 15, 0, 10, "abcdefghij");  // columns 15 to 24, partly visible
  add(FIELD_LITERAL, 30, 0, 3, "xyz");
  view.draw_sheet();
  EXPECT_EQ(term.text({2, 2, 0, 15}), "          xyz   |\n");
}

TEST_F(SheetViewTest, FieldsAreCutAtTheRightEdgeOfTheScreen) {
  sheet.settings.width = 100;
  sheet.settings.indent = 0;
  add(FIELD_DATABASE, 75, 0, 10, "city");
  add(FIELD_LITERAL, 78, 1, 6, "abcdef");
  view.draw_sheet();
  EXPECT_EQ(term.text({2, 3, 74, 79}), " city |\n"
                                       "    ab|\n");
  EXPECT_EQ(term.attrs({2, 2, 74, 79}, LEGEND), "sDDDDD|\n");
  EXPECT_EQ(term.text({3, 4, 0, 2}), "   |\n   |\n");  // nothing wrapped to the next row
  EXPECT_EQ(term.offscreen_writes(), 0);
}

TEST(SheetViewCells, TextsTakeTheirCellsAndAreCutOnlyBetweenCharacters) {
  test::Session s({"Stra\u00DFe", "\u65E5\u672C\u306E\u90FD\u5E02"});
  s.screen.clear_screen();
  s.sheet.name = "\u00DCbersicht";
  s.add(FIELD_LITERAL, 0, 0, 5, "\u65E5\u672C\u8A9E");
  s.add(FIELD_DATABASE, 10, 0, 8, "Stra\u00DFe");
  s.add(FIELD_DATABASE, 20, 0, 5, "\u65E5\u672C\u306E\u90FD\u5E02");
  s.view.draw_sheet();
  EXPECT_EQ(s.term.text({1, 1, 0, 20}), "         \u00DCbersicht   |\n");
  // The literal's third character and the name's third would run past the
  // field's length: their cells are blank.
  EXPECT_EQ(s.term.text({2, 2, 4, 30}), "\u65E5\u672C      Stra\u00DFe    \u65E5\u672C   |\n");
  EXPECT_EQ(s.term.attrs({2, 2, 4, 30}, LEGEND), "ssssssssssDDDDDDDDssDDDDDss|\n");

  s.sheet.settings.width = 100;
  s.sheet.settings.indent = 0;
  s.add(FIELD_LITERAL, 79, 1, 2, "\u65E5");
  s.view.draw_sheet();
  EXPECT_EQ(s.term.text({3, 4, 77, 79}), "   |\n   |\n");  // cut by the screen's edge, nothing wrapped
  EXPECT_EQ(s.term.offscreen_writes(), 0);
}

TEST_F(SheetViewTest, RowsPaintTheSheetAreaUpToTheSheetOrScreenEdge) {
  const struct {
    int indent, width;
    int first, last;  // painted screen columns
  } cases[] = {
      {4, 72, 4, 75},
      {0, 100, 0, 79},
      {10, 70, 10, 79},
      {-5, 72, 0, 66},
  };
  for (const auto& c : cases) {
    screen.clear_screen();
    sheet.settings.indent = static_cast<std::int16_t>(c.indent);
    sheet.settings.width = static_cast<std::int16_t>(c.width);
    view.draw_row(0, nullptr);
    for (int x = 0; x < 80; ++x) {
      bool painted = x >= c.first && x <= c.last;
      EXPECT_EQ(term.attr_at(x, 2), painted ? 0x78 : 0x1F)
          << "indent " << c.indent << " width " << c.width << " column " << x;
    }
  }
  EXPECT_EQ(term.offscreen_writes(), 0);
}

TEST_F(SheetViewTest, EdgeBarsOnlyWhenTheSheetHasTheBackgroundColour) {
  view.draw_frame();
  EXPECT_EQ(term.char_at(3, 2), ' ');
  settings.assign("color-browsetext", "light-grey/blue");
  const struct {
    int indent, width;
    int left, right;  // bar columns, -1 for none
  } cases[] = {
      {4, 72, 3, 76},
      {0, 72, -1, 72},
      {4, 75, 3, -1},  // 79 is not below 79
      {4, 74, 3, 78},
  };
  for (const auto& c : cases) {
    sheet.settings.indent = static_cast<std::int16_t>(c.indent);
    sheet.settings.width = static_cast<std::int16_t>(c.width);
    view.draw_frame();
    std::string row(80, ' ');
    if (c.left >= 0) row[static_cast<std::size_t>(c.left)] = '|';
    if (c.right >= 0) row[static_cast<std::size_t>(c.right)] = '|';
    for (int r = 2; r <= 19; ++r) EXPECT_EQ(term.row_text(r), row + "|\n") << "row " << r << " indent " << c.indent;
    EXPECT_EQ(term.row_text(1), std::string(80, ' ') + "|\n");
    EXPECT_EQ(term.row_text(20), std::string(80, ' ') + "|\n");
  }
}

TEST_F(SheetViewTest, StatusLineShowsPositionAndModifiedMark) {
  view.draw_status_line();
  EXPECT_EQ(term.text({21, 21, 0, 20}), "    C:1 L:1 T:0 O:0  |\n");
  sheet.cursor_column = 61;
  sheet.cursor_line = 59;
  sheet.top_line = 42;
  sheet.left_column = 20;
  sheet.modified = true;
  screen.show_message("Overlapping fields");
  view.draw_status_line();
  EXPECT_EQ(term.row_text(21), "    C:62 L:60 T:42 O:20 *" + std::string(55, ' ') + "|\n");
  EXPECT_EQ(term.attrs({21, 21, 0, 79}, LEGEND), std::string(80, '.') + "|\n");
  EXPECT_FALSE(screen.message_shown().has_value());
}

TEST_F(SheetViewTest, TheStatusLineReplacesAMessageThatStartedLeftOfTheIndent) {
  sheet.settings.indent = 30;
  // Centred, the message starts at column 40 - 9 - 4 = 27, left of the status line.
  screen.show_message("Overlapping fields");
  view.draw_status_line();
  EXPECT_EQ(term.row_text(21), std::string(30, ' ') + "C:1 L:1 T:0 O:0" + std::string(35, ' ') + "|\n");
  EXPECT_EQ(term.attrs({21, 21, 0, 79}, LEGEND), std::string(80, '.') + "|\n");
}

TEST_F(SheetViewTest, ZoomModeUsesElevenWindowRowsAndStatusRow14) {
  screen.set_geometry(Geometry::for_zoom(true));
  screen.clear_screen();
  add(FIELD_LITERAL, 0, 10, 3, "end");
  add(FIELD_LITERAL, 0, 11, 3, "out");
  view.draw_sheet();
  view.draw_status_line();
  EXPECT_EQ(term.text({12, 13, 4, 7}), "end |\n    |\n");
  EXPECT_EQ(term.attr_at(4, 13), 0x1F);  // row 13 lies below the window
  EXPECT_EQ(term.text({14, 14, 4, 12}), "C:1 L:1 T|\n");
  // The sheet area stops at column 63 in zoom mode: 4 + 72 runs past it.
  EXPECT_EQ(term.attr_at(63, 2), 0x78);
  EXPECT_EQ(term.attr_at(64, 2), 0x1F);
}

// The marks of the sections: in the margin where the indent leaves room for
// them, against the sheet with the edge bar's column free; on the status
// line where it does not; nowhere on a sheet of body lines alone.
TEST_F(SheetViewTest, EachLinesSectionShowsInTheMarginOnceTheSheetUsesSections) {
  settings.assign("color-browsetext", "light-grey/blue");  // the edge bars show
  view.draw_sheet();
  view.draw_status_line();
  EXPECT_EQ(term.text({2, 4, 0, 5}), repeat("   |  |\n", 3));
  EXPECT_EQ(term.text({21, 21, 0, 20}), "    C:1 L:1 T:0 O:0  |\n");

  sheet.layout.lines[0] = {Section::report_header, 0};
  sheet.layout.lines[1] = {Section::group_header, 1};
  sheet.layout.group_keys[0] = "city";
  sheet.layout.lines[3] = {Section::page_footer, 0};
  sheet.top_line = 0;
  view.draw_sheet();
  view.draw_status_line();
  EXPECT_EQ(term.text({2, 6, 0, 5}), " RH|  |\n"
                                     " G1|  |\n"
                                     "  B|  |\n"
                                     " PF|  |\n"
                                     "  B|  |\n");
  EXPECT_EQ(term.attrs({2, 2, 0, 5}, LEGEND), "......|\n");
  EXPECT_EQ(term.text({21, 21, 0, 20}), "    C:1 L:1 T:0 O:0  |\n");
  // The marks scroll with the lines.
  sheet.top_line = 1;
  view.draw_sheet();
  EXPECT_EQ(term.text({2, 3, 0, 3}), " G1||\n  B||\n");

  const struct {
    int indent;
    std::string margin;  // window row 0
    std::string status;
  } cases[] = {
      {3, "G1|", "   C:1 L:1 T:1 O:0   |\n"},
      {10, "       G1|", "          C:1 L:1 T:1 O:0   |\n"},
      {2, " |", "  C:1 L:1 T:1 O:0 RH|\n"},
      {0, "", "C:1 L:1 T:1 O:0 RH|\n"},
  };
  for (const auto& c : cases) {
    sheet.settings.indent = static_cast<std::int16_t>(c.indent);
    view.draw_frame();
    view.draw_sheet();
    view.draw_status_line();
    if (!c.margin.empty()) {
      EXPECT_EQ(term.text({2, 2, 0, c.indent - 1}), c.margin + "|\n") << "indent " << c.indent;
    }
    EXPECT_EQ(term.text({21, 21, 0, c.indent + 17}), c.status) << "indent " << c.indent;
  }
}

TEST_F(SheetViewTest, TheZoomLayoutShowsTheMarksInTheSameMargin) {
  screen.set_geometry(Geometry::for_zoom(true));
  screen.clear_screen();
  sheet.layout.lines[10] = {Section::report_footer, 0};
  view.draw_sheet();
  EXPECT_EQ(term.text({11, 12, 0, 4}), "  B  |\n RF  |\n");
  EXPECT_EQ(term.text({13, 13, 0, 4}), "     |\n");  // below the window
}

// A computed value shows what it computes, cut to its length, in its own
// colour (color-computed); a field of that kind that computes nothing is
// drawn as a database field, as it always was.
TEST_F(SheetViewTest, AComputedValueShowsItsWordsInItsOwnColour) {
  SheetField* sum = add(FIELD_COMPUTED, 0, 0, 14, "city");
  sum->format.computed = Computed::sum;
  sum->format.scope = Scope::group;
  sum->format.level = 1;
  SheetField* page = add(FIELD_COMPUTED, 20, 0, 2, nullptr);
  page->format.computed = Computed::page_count;
  add(FIELD_COMPUTED, 30, 0, 6, "name");
  view.draw_sheet();
  EXPECT_EQ(term.text({2, 2, 4, 40}), "sum city group      pa        name   |\n");
  const std::vector<std::pair<std::uint8_t, char>> legend{{0x78, 's'}, {0x6F, 'D'}, {0x2F, 'C'}};
  EXPECT_EQ(term.attrs({2, 2, 4, 40}, legend), "CCCCCCCCCCCCCCssssssCCssssssssDDDDDDs|\n");
  settings.assign("color-computed", "yellow/red");
  view.draw_sheet();
  EXPECT_EQ(term.attr_at(4, 2), 0x46);
}

}  // namespace
}  // namespace mivo
