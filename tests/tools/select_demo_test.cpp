// The demo with mivo_select: the customers of one city, by name, then printed by mivo_rg's Print report.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "mkdb/mkdb_command.h"
#include "support/memory_terminal.h"
#include "select/select_command.h"
#include "support/demo_reports.h"
#include "support/fake_platform.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::read_file;

// Builds a database from the demo's CSV file in a temporary directory, tags the customers of one
// city with run_select, then runs the App on scripted keys to print a report. The App is handed
// paths and no result of the earlier steps, so the selection has to reach it through the files
// under the common base name. That makes the order of the steps matter.
const std::string DEMO_DIR = MIVO_DEMO_DIR;

TEST(SelectDemoTest, TheCustomersOfOneCityByNameAreWhatThePhoneListPrints) {
  test::TempDir dir;
  const std::string base = dir.file("demo");
  std::ostringstream out, err;
  PosixFiles files;
  ASSERT_EQ(mkdb::run_mkdb({DEMO_DIR + "/customers.csv", base}, out, err, files, false), mkdb::EXIT_DONE) << err.str();
  std::filesystem::copy_file(DEMO_DIR + "/demo.rs", base + ".rs");
  std::filesystem::copy_file(DEMO_DIR + "/mivo.cfg", dir.file("mivo.cfg"));

  std::ostringstream summary;
  ASSERT_EQ(select::run_select({"--where", "city = Elmbridge", "--sort", "name", base}, summary, err, files, false),
            select::EXIT_DONE)
      << err.str();
  EXPECT_EQ(summary.str(), "mivo_select: " + base + ": 9 of 40 records selected, 9 tagged\n");
  EXPECT_EQ(err.str(), "");

  // Print report through the phone list, the second sheet.
  MemoryTerminal term;
  test::FakePlatform platform;
  // Queued in full before run(), as the test cannot step in once the App has control.
  term.push_keys("<Esc>l<Down><Enter><Esc>pf<Esc>q");
  App app(term, platform);
  ASSERT_EQ(app.run({base, dir.file("mivo.cfg")}), 0);
  EXPECT_EQ(read_file(base + ".rpt"), test::ELMBRIDGE_PHONE_LIST);
}

}  // namespace
}  // namespace mivo
