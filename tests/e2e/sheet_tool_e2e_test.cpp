// The real mivo_sheet on the demo: a template exported, changed and imported again, and an import killed by
// strace at each rename and sync of its store: the sheets file and the layout file are the old ones or the
// new ones, every sheet is there, and the changed sheet reads as one of its two templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/demo_folder.h"

namespace mivo {
namespace {

using test::DemoFolder;
using test::read_file;
using test::shell_quote;

const std::string DEMO_SHEETS = "*default*\nPhone list\nBalance letter\nBalance list\tsections\n";

// Runs the words in the demo's folder through the shell; what they wrote
// to both outputs, and the exit status on the last line.
std::string run_in(const DemoFolder& demo, const std::vector<std::string>& words) {
  std::string command = "cd " + shell_quote(demo.file("")) + " &&";
  for (const std::string& w : words) command += " " + shell_quote(w);
  return test::run_shell(command + " 2>&1; echo $?").output;
}

std::string exported(const DemoFolder& demo, const std::string& sheet) {
  return run_in(demo, {MIVO_SHEET_BINARY, "--export", sheet, "demo"});
}

bool strace_runs() { return test::run_shell("strace -o /dev/null true 2>/dev/null").status == 0; }

TEST(SheetToolE2E, AnExportedTemplateChangedInAnEditorIsStoredAndPrinted) {
  DemoFolder demo;
  std::string shipped = read_file(std::string(MIVO_DEMO_DIR) + "/phone-list.sheet");
  EXPECT_EQ(exported(demo, "Phone list"), shipped + "0\n");
  // A title above the list, and the list under the name "Phones".
  const std::string picture = "literal-flags fill trim\n\n{name:13}";
  shipped.replace(shipped.find(picture), picture.size(),
                  "literal-flags fill trim\nline 1 report-header\n\nPhones of {=date:10}\n{name:13}");
  test::write_file(demo.file("phones.sheet"), shipped);
  EXPECT_EQ(run_in(demo, {MIVO_SHEET_BINARY, "--import", "phones.sheet", "--name", "Phones", "demo"}), "0\n");
  EXPECT_EQ(run_in(demo, {MIVO_REPORT_BINARY, "--list", "demo", "mivo.cfg"}),
            "Phones\tsections\n" + DEMO_SHEETS + "0\n");
  const std::string report =
      run_in(demo, {MIVO_REPORT_BINARY, "--sheet", "Phones", "--output", "-", "demo", "mivo.cfg"});
  EXPECT_EQ(report.rfind("  Phones of ", 0), 0u) << report;
  EXPECT_EQ(report.find("Phones", 3), std::string::npos) << report;
  EXPECT_NE(report.find("\n  Abernethy     Clara       Tel. 555-0101  Elmbridge     1250.00 \n"), std::string::npos)
      << report;
}

// mivo_sheet --import ended by SIGKILL, which strace sends as it enters the
// n-th call of a kind: whatever it had done, the sheets file and the layout
// file are there, every sheet loads, and the sheet imported is as it was or
// as the template says, with its layout either way.
TEST(SheetToolE2E, AKillAtEachStepOfAnImportLeavesTheOldSheetOrTheNew) {
  if (!strace_runs()) GTEST_SKIP() << "strace is not installed or may not trace here";
  const std::string shipped = read_file(std::string(MIVO_DEMO_DIR) + "/balance-list.sheet");
  std::string changed = shipped;
  const std::string title = "Customer balances by city";
  changed.replace(changed.find(title), title.size(), "Balances, city by city");

  DemoFolder done;
  const std::string sheets_before = read_file(done.file("demo.rs"));
  const std::string layout_before = read_file(done.file("demo.rs.layout"));
  test::write_file(done.file("changed.sheet"), changed);
  ASSERT_EQ(run_in(done, {MIVO_SHEET_BINARY, "--import", "changed.sheet", "--replace", "demo"}), "0\n");
  const std::string sheets_after = read_file(done.file("demo.rs"));
  const std::string layout_after = read_file(done.file("demo.rs.layout"));
  ASSERT_NE(layout_after, layout_before);

  const struct {
    const char* call;
    int n;
  } steps[] = {{"rename", 1}, {"rename", 2}, {"rename", 3}, {"rename", 4}, {"fsync", 1}, {"fsync", 2},
               {"fsync", 3},  {"fsync", 4},  {"fsync", 5},  {"fsync", 6},  {"fsync", 7}};
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.call) + " no. " + std::to_string(step.n));
    DemoFolder demo;
    test::write_file(demo.file("changed.sheet"), changed);
    const std::string inject = std::string("inject=") + step.call + ":signal=SIGKILL:when=" + std::to_string(step.n);
    // The shell may say "Killed" before the status.
    const std::string ran =
        run_in(demo, {"strace", "-f", "-o", "/dev/null", "-e", std::string("trace=") + step.call, "-e", inject,
                      MIVO_SHEET_BINARY, "--import", "changed.sheet", "--replace", "demo"});
    EXPECT_TRUE(ran == "137\n" || ran == "Killed\n137\n") << "killed by SIGKILL during the import: " << ran;
    const std::string sheets = read_file(demo.file("demo.rs"));
    EXPECT_TRUE(sheets == sheets_before || sheets == sheets_after) << sheets;
    EXPECT_TRUE(std::filesystem::is_regular_file(demo.file("demo.rs.layout")));
    // Save sheet's order: the sheet stored first.
    EXPECT_EQ(
        run_in(demo, {MIVO_REPORT_BINARY, "--list", "demo", "mivo.cfg"}),
        (sheets == sheets_before ? DEMO_SHEETS : "Balance list\tsections\n*default*\nPhone list\nBalance letter\n") +
            "0\n");
    const std::string now = exported(demo, "Balance list");
    EXPECT_EQ(now, (sheets == sheets_before ? shipped : changed) + "0\n");
    for (const char* other : {"*default*", "Phone list", "Balance letter"}) {
      EXPECT_EQ(exported(demo, other), exported(done, other)) << other;
    }
  }
}

}  // namespace
}  // namespace mivo
