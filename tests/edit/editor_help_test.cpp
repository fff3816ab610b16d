// Tests for help on F1 and "?": the editor's pages in both modes and both
// layouts, what the window covers and puts back, and F1 in the widgets the
// editor opens.
#include <gtest/gtest.h>

#include "edit/editor.h"
#include "support/session.h"
#include "ui/help_window.h"
#include "ui/length_bar.h"
#include "ui/prompt.h"

namespace mivo {
namespace {

using test::Session;

// Feeds the editor scripted keys through a test session and checks the screens recorded at each
// <Snap>, numbered from 0 in the order taken. Page texts are compared row by row through rows(),
// which takes both end rows and the right column as inclusive and gets each row back closed by
// "|". Where help must leave no trace, the screen from before it is compared cell by cell with the
// one after it. The keys that follow then show, by the fields, commands or settings they produce,
// that the editor, menu or widget underneath went on where it was.
std::string rows(const ScreenGrid& grid, int first, int last, int right = 79) {
  return grid.text({first, last, 0, right});
}

// Every cell of two screens alike, characters and attributes.
bool same_cells(const ScreenGrid& a, const ScreenGrid& b) { return a.cells == b.cells; }

// The page has 29 lines and the window shows 16 of them, so the script takes one snapshot at the
// top and one after a single PgDn.
TEST(EditorHelpTest, F1ShowsTheEditorsKeysTheMainMenuAndTheWordsOverTheWindow) {
  Session s;
  s.edit("<F1><Snap><PgDn><Snap><Esc>");
  // Row 2 holds the title, rows 3 to 18 the 16 lines of text and row 19 the footer with the range
  // shown.
  EXPECT_EQ(rows(s.term.snapshot(0), 2, 19),
            "                               Help: sheet editor                               |\n"
            "           Arrow keys      move the cursor (Ctrl+F, B, N, P too)                |\n"
            "           Home, Ctrl+A    the first column                                     |\n"
            "           PgUp, PgDn      a window up or down (Ctrl+T, V too)                  |\n"
            "           Enter           edit the field; on an empty cell, make one           |\n"
            "           c, m            copy or move the field under the cursor              |\n"
            "           Ctrl+D          delete the field under the cursor                    |\n"
            "           u               undo the last change to the sheet                    |\n"
            "           Ctrl+R          redo what was undone                                 |\n"
            "           Esc, :          the main menu                                        |\n"
            "           Ctrl+L          draw the screen anew                                 |\n"
            "           F1, ?           this help; Esc closes it                             |\n"
            "                                                                                |\n"
            "           The main menu (Esc):                                                 |\n"
            "           Load sheet      edit another sheet of this database                  |\n"
            "           Save sheet      store this sheet in the sheets file                  |\n"
            "           Print report    the tagged records through this sheet                |\n"
            "                      [Up/Down]=more, [Esc]=close  1-16/29                      |\n");
  EXPECT_EQ(rows(s.term.snapshot(1), 3, 18),
            "           Load sheet      edit another sheet of this database                  |\n"
            "           Save sheet      store this sheet in the sheets file                  |\n"
            "           Print report    the tagged records through this sheet                |\n"
            "           Setup sheet     indent, width, spacing, page size, repeat            |\n"
            "           Erase fields    clear the sheet                                      |\n"
            "           New sheet       a new sheet, empty or a copy of this one             |\n"
            "           Remove sheet    drop another sheet from the sheets file              |\n"
            "           Report layout   sections, groups, date and time, labels              |\n"
            "           Quit to Mivo    leave the program                                    |\n"
            "                                                                                |\n"
            "           Sheet           a report's layout, printed line by line              |\n"
            "                           for each tagged record                               |\n"
            "           Text literal    text printed as it is typed                          |\n"
            "           Database field  each record's value of that field                    |\n"
            "           Computed value  a page number, count or total that the               |\n"
            "                           report works out                                     |\n");
  // The box in color-helpframe, keys in color-helpkey, texts in color-helptext.
  const std::vector<std::pair<std::uint8_t, char>> legend{{0x1F, '.'}, {0x30, 'f'}, {0x31, 't'}, {0x34, 'k'},
                                                          {0x78, 's'}};
  // Row 3 is the first line of text, with one letter of the legend for each cell's attribute. The
  // box is 62 cells wide, from column 9 to column 70; the nine cells on either side belong to the
  // screen beneath it.
  EXPECT_EQ(s.term.snapshot(0).attrs({3, 3, 0, 79}, legend),
            "....sssssffkkkkkkkkkkkkkkkkttttttttttttttttttttttttttttttttttttttttttffsssss....|\n");
}

// The "m" lifts the literal off the sheet, so F1 is pressed in the middle of a move and gets the
// page for a floating field instead of the normal one. The two Escapes at the end have different
// work: the first is for the help, the second for the field.
TEST(EditorHelpTest, WhileAFieldFloatsHelpSaysWhatEscapeDoesInTheZoomLayout) {
  Session s;
  s.zoom();
  s.add(FIELD_LITERAL, 0, 0, 5, "Hello");
  s.edit("m<F1><Snap><End><Snap><Esc><Esc>");
  // The zoom layout is 64 columns wide, hence 63 as the right column. Its window has room for nine
  // lines of text, in rows 3 to 11, between title and footer.
  EXPECT_EQ(rows(s.term.snapshot(0), 2, 12, 63),
            "                      Help: a field floats                      |\n"
            "   Arrow keys       carry the field (Ctrl+F, B, N, P too)       |\n"
            "   Home, PgUp/PgDn  carry it as they move the cursor            |\n"
            "   Enter            put the field down at the cursor            |\n"
            "   Esc, :           drop it: a moved field is deleted, a copy   |\n"
            "                    thrown away; u then brings a moved field    |\n"
            "                    back where it was taken from                |\n"
            "   F1, ?            this help; Esc closes it                    |\n"
            "                                                                |\n"
            "   The main menu (Esc):                                         |\n"
            "              [Up/Down]=more, [Esc]=close  1-9/25               |\n");
  EXPECT_EQ(rows(s.term.snapshot(1), 3, 11, 63),
            "   Report layout    sections, groups, date and time, labels     |\n"
            "   Quit to Mivo     leave the program                           |\n"
            "                                                                |\n"
            "   Sheet            a report's layout, printed line by line     |\n"
            "                    for each tagged record                      |\n"
            "   Text literal     text printed as it is typed                 |\n"
            "   Database field   each record's value of that field           |\n"
            "   Computed value   a page number, count or total that the      |\n"
            "                    report works out                            |\n");
  // Escape closed the help, not the field's move: the next Escape dropped it.
  EXPECT_TRUE(s.fields_of(0).empty());
}

// Measures the pages without opening a window, so a page that grows too wide is named by its title
// even if no other test shows it.
TEST(EditorHelpTest, EveryPageFitsTheZoomLayoutUncut) {
  Session s;
  SheetField* f = s.add(FIELD_LITERAL, 0, 0, 5, "Hello");
  const HelpPage normal = s.editor.help_page();
  // The editor picks its page by whether a field floats, so the field is taken off the sheet and
  // made the floating one before the second page is fetched.
  s.sheet.floating = s.sheet.unlink_field(f).value_or(nullptr);
  const HelpPage floating = s.editor.help_page();
  s.sheet.link_field(0, s.sheet.floating);
  s.sheet.floating = nullptr;
  for (const HelpPage* page : {&normal, &floating, &s.main_menu.help(), &MENU_HELP, &PROMPT_HELP, &FORM_HELP,
                               &LENGTH_BAR_HELP, &s.workspace.layout_dialogs.layout_help(),
                               &s.workspace.layout_dialogs.format_help()}) {
    // The area given is far larger than a screen, so the box gets the width its text asks for and
    // is not cut to fit. The limit of 64 is the zoom layout's width.
    EXPECT_LE(help_box({0, 0, 1000, 100}, *page).width, 64) << page->title;
  }
}

// The fields give the window something to cover: on an empty sheet, a close that merely blanked
// the area could pass for one that restores it. The count of cells drawn at the end rules out a
// redraw of the whole screen, which would take 80 * 25 = 2000 cells and not 18 * 62 + 17 = 1133.
TEST(EditorHelpTest, QuestionMarkOpensTheSameWindowAndClosingPutsTheScreenBack) {
  Session s;
  s.add(FIELD_LITERAL, 3, 2, 5, "Hello");
  s.add(FIELD_DATABASE, 30, 9, 10, "city");
  // "?" opens the window, F1 there closes it.
  s.edit("<Down><Snap>?<Snap><F1><Snap>");
  EXPECT_NE(rows(s.term.snapshot(1), 2, 2).find("Help: sheet editor"), std::string::npos);
  EXPECT_TRUE(same_cells(s.term.snapshot(2), s.term.snapshot(0)));
  // The comparison of cells leaves the cursor out, so it is checked apart. The <Down> at the start
  // has moved it, so a cursor sent back to its first place would be noticed.
  EXPECT_EQ(s.term.snapshot(2).cursor_column, s.term.snapshot(0).cursor_column);
  EXPECT_EQ(s.term.snapshot(2).cursor_row, s.term.snapshot(0).cursor_row);
  // What was drawn after it closed: the box's 18 rows of 62 cells put
  // back, then the status line's 17 characters, as after every key.
  EXPECT_EQ(s.term.snapshot(2).puts - s.term.snapshot(1).puts, 18u * 62u + 17u);
}

TEST(EditorHelpTest, F1InTheMainMenuShowsItsKeysAndEntriesAndTheMenuStaysOpen) {
  Session s;
  // The script is queued by hand and has to end the editor itself, hence the closing <Esc>qy,
  // which opens the menu again, chooses Quit and answers its question.
  s.term.push_keys("<Esc><Snap><F1><Snap><Esc><Snap>e<Esc>qy");
  s.editor.run_editor();
  EXPECT_EQ(rows(s.term.snapshot(1), 2, 8),
            "                                Help: main menu                                 |\n"
            "            Up, Ctrl+P     the bar to the entry above                           |\n"
            "            Down, Ctrl+N   the bar to the entry below                           |\n"
            "            Enter, Right   choose the entry under the bar                       |\n"
            "            a letter       choose the entry with that letter in [ ]             |\n"
            "            Esc, Left      close without a choice                               |\n"
            "            F1             this help; Esc closes it                             |\n");
  EXPECT_TRUE(same_cells(s.term.snapshot(2), s.term.snapshot(0)));
  // The "e" typed after the help closed was still taken by the menu; had the help's Escape closed
  // the menu too, no erase would have been recorded.
  EXPECT_EQ(s.commands_run, std::vector<std::string>{"erase"});
}

// Each script takes three snapshots: the widget before help, with help over it, and after help has
// closed. It then finishes the widget's input, so that anything lost or added on the way shows in
// the field that results.
TEST(EditorHelpTest, F1InAWidgetShowsItsKeysAndLeavesItAsItWas) {
  const struct {
    const char* what;
    const char* keys;  // the widget opened, F1 and Escape between snapshots, and its end
    const char* title;
    std::vector<std::string> fields;
  } cases[] = {
      {"the literal's prompt: F1 types nothing", "<Enter>lab<Snap><F1><Snap><Esc><Snap>c<Enter>",
       "Help: typing a text", {"0:3:abc"}},
      {"the length bar: the digits go on", "<Enter>f<Enter>3<Snap><F1><Snap><Esc><Snap>4<Enter><Enter>",
       "Help: field length", {"0:34:name"}},
      {"the field type menu", "<Enter><Snap><F1><Snap><Esc><Snap>lx<Enter>", "Help: menu", {"0:1:x"}},
      {"the flags menu", "<Enter>f<Enter>2<Enter><Snap><F1><Snap><Esc><Snap><Enter>", "Help: menu",
       {"0:2:name"}},
  };
  for (const auto& c : cases) {
    // A new session for each row starts the snapshots at 0 again and keeps one row's fields out of
    // the next.
    Session s;
    s.edit(c.keys);
    EXPECT_NE(s.term.snapshot(1).text({0, 24, 0, 79}).find(c.title), std::string::npos) << c.what;
    EXPECT_TRUE(same_cells(s.term.snapshot(2), s.term.snapshot(0))) << c.what << "\n" << s.term.snapshot(2).dump();
    // A field reads as column:length:text. In "0:34:name" the 3 was typed before the help and the
    // 4 after it; a length bar that had started anew would give 4.
    EXPECT_EQ(s.fields_of(0), c.fields) << c.what;
  }
}

TEST(EditorHelpTest, F1InTheSetupFormShowsTheFormsKeysInItsInputs) {
  Session s;
  // Ties the menu's entry to the command that opens the real form. The lambda holds the session by
  // reference, which is fine as long as it runs only inside s.edit().
  s.main_menu.commands.setup_sheet = [&s] { s.workspace.sheet_commands.setup_sheet(); };
  // The last Escape leaves the form and keeps the number typed, so the 8 can be read from the
  // sheet's settings afterwards.
  s.edit("<Esc>u<Snap><F1><Snap><Esc><Snap>8<Esc>");
  EXPECT_NE(rows(s.term.snapshot(1), 0, 24).find("Help: form"), std::string::npos);
  EXPECT_NE(rows(s.term.snapshot(1), 0, 24).find("the next item"), std::string::npos);
  EXPECT_TRUE(same_cells(s.term.snapshot(2), s.term.snapshot(0)));
  // The number was still shown as before the first key: "8" replaced it.
  EXPECT_EQ(s.sheet.settings.indent, 8);
}

}  // namespace
}  // namespace mivo
