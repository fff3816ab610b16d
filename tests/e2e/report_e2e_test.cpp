// The real binary: a report of the tagged customers, viewed and printed by
// stand-in programs.
#include <gtest/gtest.h>

#include "e2e/demo_folder.h"

namespace mivo {
namespace {

using test::DemoFolder;
using test::keys_then;
using test::TmuxSession;
using test::wait_for_file;

TEST(ReportE2E, ThePhoneListOfTheTaggedCustomersIsViewedAndPrinted) {
  // The tags pick records 1, 3 and 4, so the report below has the phone numbers ending in 0101,
  // 0103 and 0104 and leaves out 0102.
  DemoFolder demo({"--tag", "1,3-4"});
  TmuxSession tmux;
  demo.start(tmux);
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Load sheet      [L]"));
  ASSERT_TRUE(keys_then(tmux, {"l"}, "Select sheet to load from the menu"));
  // One Down moves from *default* to the second entry, and the sheet's title on the screen shows
  // that it is loaded.
  ASSERT_TRUE(keys_then(tmux, {"Down", "Enter"}, " Phone list "));
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Print report    [P]"));
  ASSERT_TRUE(keys_then(tmux, {"p"}, "Report complete. And now?"));
  tmux.send_keys({"v"});
  // The viewer gets exactly one argument, the report's name.
  EXPECT_EQ(wait_for_file(demo.file("viewer.args")), "1\ndemo.rpt\n");
  const std::string expected =
      "  Abernethy     Clara       Tel. 555-0101  Elmbridge     1250.00 \n"
      "  Carrow        Imogen      Tel. 555-0103  Harwell Bay   0.00    \n"
      "  Dunmore       Felix       Tel. 555-0104  Stonemoor     310.75  \n"
      "\f";
  EXPECT_EQ(test::read_file(demo.file("viewer.copy")), expected) << "what the viewer saw";
  EXPECT_EQ(test::read_file(demo.file("demo.rpt")), expected);
  ASSERT_TRUE(tmux.wait_for_text(DemoFolder::EDITOR_HINT)) << tmux.last_capture();
  // Messages are framed by ">>>". The check looks at the capture in which the editor's hint was
  // found, so the screen is already back from the viewer.
  EXPECT_EQ(tmux.last_capture().find(">>>"), std::string::npos) << "no message after a viewer that succeeded";

  ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Print report    [P]"));
  ASSERT_TRUE(keys_then(tmux, {"p"}, "Report complete. And now?"));
  // The first p made the report again, and this one answers the question after it by choosing the
  // printer.
  tmux.send_keys({"p"});
  EXPECT_EQ(wait_for_file(demo.file("printer.args")), "1\ndemo.rpt\n");
  EXPECT_EQ(test::read_file(demo.file("printer.copy")), expected);
  ASSERT_TRUE(tmux.wait_for_text(DemoFolder::EDITOR_HINT)) << tmux.last_capture();
  demo.quit(tmux);
}

}  // namespace
}  // namespace mivo
