// The real binary: a report as a document made through the editor's screens (sections of lines, a group, number
// formats, computed totals) or of labels side by side, saved, and printed by Print report and by mivo_report alike.
#include <gtest/gtest.h>

#include "e2e/demo_folder.h"

namespace mivo {
namespace {

using test::DemoFolder;
using test::keys_then;
using test::TmuxSession;

std::vector<std::string> times(int n, const std::string& key) {
  return std::vector<std::string>(static_cast<std::size_t>(n), key);
}

std::vector<std::string> then(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The Report Layout form for the cursor's line: the section `downs` entries
// below the line's own (up when negative; Body for a line never given one),
// then whatever else is given, and Escape.
void give_section(TmuxSession& tmux, int downs, const std::vector<std::string>& more = {}) {
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Report layout   [O]"));
  ASSERT_TRUE(keys_then(tmux, {"o"}, "Report Layout"));
  ASSERT_TRUE(keys_then(tmux, {"Down", "Down", "Enter"}, "Group 1 header"));
  tmux.send_keys(then(times(downs < 0 ? -downs : downs, downs < 0 ? "Up" : "Down"), {"Enter"}));
  tmux.send_keys(more);
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, DemoFolder::EDITOR_HINT));
}

// A database field at the cursor: the `downs`-th name, its length, the flags as they are.
void place_field(TmuxSession& tmux, int downs, const std::string& length) {
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, "Computed value  [C]"));
  ASSERT_TRUE(keys_then(tmux, {"f"}, "Select field name"));
  tmux.send_keys(then(times(downs, "Down"), {"Enter"}));
  ASSERT_TRUE(tmux.wait_for_text("Use <- and -> to specify the field length")) << tmux.last_capture();
  tmux.send_text(length);
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, "Set field flags"));
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, DemoFolder::EDITOR_HINT));
}

// A sum of the balance at the cursor over what the menu's bar starts on, 10 long.
void place_sum(TmuxSession& tmux) {
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, "Computed value  [C]"));
  ASSERT_TRUE(keys_then(tmux, {"c"}, "Select the value the report computes"));
  ASSERT_TRUE(keys_then(tmux, {"s"}, "Select field name"));
  tmux.send_keys(then(times(5, "Down"), {"Enter"}));
  ASSERT_TRUE(tmux.wait_for_text("Select what it counts over")) << tmux.last_capture();
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, "Use <- and -> to specify the field length"));
  tmux.send_text("10");
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, "Set field flags"));
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, DemoFolder::EDITOR_HINT));
}

// The Field Format form of the field at the cursor, `align_downs` items down
// to its alignment: right, two decimals, a comma between thousands.
void format_money(TmuxSession& tmux, int align_downs) {
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, "Format field  [F]"));
  ASSERT_TRUE(keys_then(tmux, {"f"}, "Field Format"));
  tmux.send_keys(then(times(align_downs, "Down"), {"Enter", "Down", "Enter", "Down"}));
  tmux.send_text("2");
  tmux.send_keys({"Down", "Enter", "Down", "Enter"});
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, DemoFolder::EDITOR_HINT));
}

// The balances of five tagged customers of two towns, a total for each town
// and one for all.
TEST(DocumentE2E, ADocumentMadeThroughTheMenusIsSavedAndPrintedAlikeByPrintReportAndMivoReport) {
  DemoFolder demo({"--tag", "1,5,10,12,18"});
  TmuxSession tmux;
  demo.start(tmux);
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "New sheet       [N]"));
  ASSERT_TRUE(keys_then(tmux, {"n"}, "Enter a name for the new sheet"));
  tmux.send_text("Document");
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, "Start with an empty sheet or copy fields to new sheet"));
  ASSERT_TRUE(keys_then(tmux, {"n"}, " Document "));
  ASSERT_TRUE(tmux.wait_for_text(DemoFolder::EDITOR_HINT)) << tmux.last_capture();

  // Line 1 the report header, with city as the key of group 1 (the fifth
  // entry of the keys' list); line 2 the group's header, line 4 its
  // footer, line 5 the report footer.
  give_section(tmux, -5, {"Down", "Down", "Enter", "Down", "Down", "Down", "Down", "Enter"});
  tmux.send_keys({"Down"});
  give_section(tmux, -3);
  tmux.send_keys({"Down", "Down"});
  give_section(tmux, 3);
  tmux.send_keys({"Down"});
  give_section(tmux, 5);
  const std::string marks = tmux.capture();
  const std::vector<std::string> margin{" RH ", " G1 ", "  B ", " F1 ", " RF ", "  B "};
  for (std::size_t i = 0; i < margin.size(); ++i) {
    EXPECT_EQ(TmuxSession::row(marks, static_cast<int>(i) + 2).substr(0, 4), margin[i]) << marks;
  }
  EXPECT_NE(TmuxSession::row(marks, 21).find("C:1 L:5 T:0 O:0 *"), std::string::npos) << marks;

  // The fields, line by line from the top.
  tmux.send_keys({"Up", "Up", "Up", "Up", "Home"});
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, "Computed value  [C]"));
  ASSERT_TRUE(keys_then(tmux, {"l"}, "Enter literal text to place in report"));
  tmux.send_text("Balances");
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, DemoFolder::EDITOR_HINT));
  tmux.send_keys({"Down"});
  place_field(tmux, 3, "12");  // city
  tmux.send_keys({"Down", "Right", "Right"});
  place_field(tmux, 0, "12");  // name
  tmux.send_keys(times(14, "Right"));
  place_field(tmux, 5, "10");  // balance
  format_money(tmux, 0);
  for (const char* label : {"Total", "All"}) {
    tmux.send_keys({"Down", "Home", "Right", "Right"});
    ASSERT_TRUE(keys_then(tmux, {"Enter"}, "Computed value  [C]"));
    ASSERT_TRUE(keys_then(tmux, {"l"}, "Enter literal text to place in report"));
    tmux.send_text(label);
    ASSERT_TRUE(keys_then(tmux, {"Enter"}, DemoFolder::EDITOR_HINT));
    tmux.send_keys(times(14, "Right"));
    place_sum(tmux);  // over group 1 in its footer, over the report in the report footer
    format_money(tmux, 3);
  }
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Save sheet      [S]"));
  ASSERT_TRUE(keys_then(tmux, {"s"}, DemoFolder::EDITOR_HINT));
  ASSERT_TRUE(tmux.wait_for([](const std::string& s) { return s.find("O:0 *") == std::string::npos; }))
      << tmux.last_capture();

  const std::string expected = "    Balances\n"
                               "    Elmbridge   \n"
                               "      Abernethy       1,250.00\n"
                               "      Eastlake           87.20\n"
                               "      Jessop             12.30\n"
                               "      Total           1,349.50\n"
                               "    Northwick   \n"
                               "      Lockhart        2,045.10\n"
                               "      Ravensworth      -300.00\n"
                               "      Total           1,745.10\n"
                               "      All             3,094.60\n"
                               "\f";
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Print report    [P]"));
  ASSERT_TRUE(keys_then(tmux, {"p"}, "Report complete. And now?"));
  tmux.send_keys({"v"});
  EXPECT_EQ(test::wait_for_file(demo.file("viewer.args")), "1\ndemo.rpt\n");
  EXPECT_EQ(test::read_file(demo.file("demo.rpt")), expected);
  ASSERT_TRUE(tmux.wait_for_text(DemoFolder::EDITOR_HINT)) << tmux.last_capture();

  // A section changed and undone, and saved again: both files as saved before.
  const std::string sheets = test::read_file(demo.file("demo.rs"));
  const std::string layout = test::read_file(demo.file("demo.rs.layout"));
  EXPECT_NE(layout.find("sheet Document\n"), std::string::npos) << layout;
  give_section(tmux, -1);  // line 5, the report footer, to the page footer
  ASSERT_TRUE(tmux.wait_for_text(" PF ")) << tmux.last_capture();
  ASSERT_TRUE(keys_then(tmux, {"u"}, " RF "));
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Save sheet      [S]"));
  ASSERT_TRUE(keys_then(tmux, {"s"}, DemoFolder::EDITOR_HINT));
  EXPECT_EQ(test::read_file(demo.file("demo.rs")), sheets);
  EXPECT_EQ(test::read_file(demo.file("demo.rs.layout")), layout);
  demo.quit(tmux);

  const test::CommandResult tool = test::run_shell(
      "cd " + test::shell_quote(demo.file("")) + " && " + test::shell_quote(MIVO_REPORT_BINARY) +
      " --sheet Document --output - demo mivo.cfg 2>&1");
  EXPECT_EQ(tool.status, 0);
  EXPECT_EQ(tool.output, test::read_file(demo.file("demo.rpt")));
  const test::CommandResult listed = test::run_shell(
      "cd " + test::shell_quote(demo.file("")) + " && " + test::shell_quote(MIVO_REPORT_BINARY) +
      " --list demo mivo.cfg 2>&1");
  EXPECT_NE(listed.output.find("Document\tsections\n"), std::string::npos) << listed.output;
}

// The Report Layout form for labels: `across` labels and a step of `step`
// columns, typed over what the form holds.
void give_labels(TmuxSession& tmux, const std::string& across, const std::string& step) {
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Report layout   [O]"));
  ASSERT_TRUE(keys_then(tmux, {"o"}, "Labels"));
  tmux.send_keys(times(9, "Down"));
  tmux.send_text(across);
  tmux.send_keys({"Down"});
  tmux.send_text(step);
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, DemoFolder::EDITOR_HINT));
}

// Address labels three across made through the menus: the first name
// closes up before the surname; too narrow a step is refused at Print
// report, a wide enough one prints the labels side by side as mivo_report does.
TEST(DocumentE2E, LabelsMadeThroughTheMenusAreRefusedWhenTooWideAndPrintedSideBySide) {
  DemoFolder demo({"--tag", "1,5,10"});
  TmuxSession tmux;
  demo.start(tmux);
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "New sheet       [N]"));
  ASSERT_TRUE(keys_then(tmux, {"n"}, "Enter a name for the new sheet"));
  tmux.send_text("Labels");
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, "Start with an empty sheet or copy fields to new sheet"));
  ASSERT_TRUE(keys_then(tmux, {"n"}, " Labels "));
  ASSERT_TRUE(tmux.wait_for_text(DemoFolder::EDITOR_HINT)) << tmux.last_capture();

  place_field(tmux, 1, "12");  // first name
  tmux.send_keys(times(13, "Right"));
  place_field(tmux, 0, "12");  // name
  tmux.send_keys({"Down", "Home"});
  place_field(tmux, 2, "20");  // street
  tmux.send_keys({"Up", "Home"});
  ASSERT_TRUE(keys_then(tmux, {"Enter"}, "Format field  [F]"));
  ASSERT_TRUE(keys_then(tmux, {"f"}, "Close up"));
  tmux.send_keys(then(times(5, "Down"), {"Enter"}));
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, DemoFolder::EDITOR_HINT));

  give_labels(tmux, "3", "20");
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Print report    [P]"));
  ASSERT_TRUE(keys_then(tmux, {"p"}, "A label is wider than the step from one label to the next"));
  EXPECT_FALSE(test::file_exists(demo.file("demo.rpt")));

  give_labels(tmux, "3", "27");
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Save sheet      [S]"));
  ASSERT_TRUE(keys_then(tmux, {"s"}, DemoFolder::EDITOR_HINT));
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Print report    [P]"));
  ASSERT_TRUE(keys_then(tmux, {"p"}, "Report complete. And now?"));
  tmux.send_keys({"v"});
  EXPECT_EQ(test::wait_for_file(demo.file("viewer.args")), "1\ndemo.rpt\n");
  const std::string report = test::read_file(demo.file("demo.rpt"));
  // The sheet's indent of 4 before each row; the last label's blanks are its fields' fill.
  EXPECT_EQ(report,
            "    Clara Abernethy            Priya Eastlake             Anselm Jessop      \n"
            "    14 Willow Row              21 Orchard Way             4 Linden Court      \n\f");
  ASSERT_TRUE(tmux.wait_for_text(DemoFolder::EDITOR_HINT)) << tmux.last_capture();
  demo.quit(tmux);

  EXPECT_NE(test::read_file(demo.file("demo.rs.layout")).find("across 3\nstep 27\nfield 1 1 close-up\n"),
            std::string::npos);
  const test::CommandResult tool = test::run_shell(
      "cd " + test::shell_quote(demo.file("")) + " && " + test::shell_quote(MIVO_REPORT_BINARY) +
      " --sheet Labels --output - demo mivo.cfg 2>&1");
  EXPECT_EQ(tool.status, 0);
  EXPECT_EQ(tool.output, report);
}

}  // namespace
}  // namespace mivo
