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
#include "support/fake_platform.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::read_file;

const std::string DEMO_DIR = MIVO_DEMO_DIR;

TEST(SelectDemoTest, TheCustomersOfOneCityByNameAreWhatThePhoneListPrints) {
  test::TempDir dir;
  const std::string base = dir.file("demo");
  std::ostringstream out, err;
  PosixFiles files;
  ASSERT_EQ(mkdb::run_mkdb(files, {DEMO_DIR + "/customers.csv", base}, out, err), mkdb::EXIT_DONE) << err.str();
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
  term.push_keys("<Esc>l<Down><Enter><Esc>pf<Esc>q");
  App app(term, platform);
  ASSERT_EQ(app.run({base, dir.file("mivo.cfg")}), 0);
  EXPECT_EQ(read_file(base + ".rpt"),
            "  Abernethy     Clara       Tel. 555-0101  Elmbridge     1250.00 \n"
            "  Cresswell     Hanna       Tel. 555-0127  Elmbridge     1890.00 \n"
            "  Eastlake      Priya       Tel. 555-0105  Elmbridge     87.20   \n"
            "  Fenwick       Arlo        Tel. 555-0130  Elmbridge     720.80  \n"
            "  Jessop        Anselm      Tel. 555-0110  Elmbridge     12.30   \n"
            "  Kershaw       Odile       Tel. 555-0135  Elmbridge     -210.40 \n"
            "  O'Rourke      Delphine    Tel. 555-0115  Elmbridge     230.40  \n"
            "  Pickering     Lucan       Tel. 555-0140  Elmbridge     2200.00 \n"
            "  Thistlewood   Marius      Tel. 555-0120  Elmbridge     640.25  \n"
            "\f");
}

}  // namespace
}  // namespace mivo
