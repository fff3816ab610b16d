// The real binary: fields made through the dialogs, saved, and found again
// after a restart.
#include <gtest/gtest.h>

#include "e2e/demo_folder.h"

namespace mivo {
namespace {

using test::DemoFolder;
using test::keys_then;
using test::TmuxSession;

TEST(FieldsE2E, ALiteralAndADatabaseFieldSurviveARestart) {
  DemoFolder demo;
  const std::string original = test::read_file(demo.file("demo.rs"));
  {
    TmuxSession tmux;
    demo.start(tmux);
    // A literal on the empty line 5 of the label sheet.
    ASSERT_TRUE(keys_then(tmux, {"Down", "Down", "Down", "Down", "Enter"}, "Select field type"));
    ASSERT_TRUE(keys_then(tmux, {"l"}, "Enter literal text to place in report"));
    tmux.send_text("Hello, world");
    ASSERT_TRUE(keys_then(tmux, {"Enter"}, DemoFolder::EDITOR_HINT));
    // The phone field on line 6, eight columns long, with the flags as they come.
    ASSERT_TRUE(keys_then(tmux, {"Down", "Enter"}, "Select field type"));
    ASSERT_TRUE(keys_then(tmux, {"f"}, "Select field name"));
    ASSERT_TRUE(keys_then(tmux, {"Down", "Down", "Down", "Down", "Enter"}, "L:0"));
    ASSERT_TRUE(keys_then(tmux, {"Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right"}, "L:8"));
    ASSERT_TRUE(keys_then(tmux, {"Enter"}, "[DONE]"));
    ASSERT_TRUE(keys_then(tmux, {"Enter"}, "C:1 L:6 T:0 O:0 *"));
    ASSERT_TRUE(keys_then(tmux, {"Escape"}, "Save sheet      [S]"));
    ASSERT_TRUE(keys_then(tmux, {"s"}, DemoFolder::EDITOR_HINT));
    ASSERT_TRUE(tmux.wait_for_text("C:1 L:6 T:0 O:0  ")) << "saved, so no longer modified\n" << tmux.last_capture();
    demo.quit(tmux);
  }
  // The stored sheet comes first; each line's fields in the order of its
  // list, which loading reversed; the other sheets follow unchanged.
  EXPECT_EQ(test::read_file(demo.file("demo.rs")),
            "\x01*default*\n"
            "2 40 1 60 0\n"
            "13 0 1 20 16 [name]\n"
            "12 0 0 1 24 [ ]\n"
            "0 0 1 12 16 [first name]\n"
            "0 1 1 32 16 [street]\n"
            "0 2 1 20 16 [city]\n"
            "0 4 0 12 24 [Hello, world]\n"
            "0 5 1 8 24 [phone]\n" +
                original.substr(original.find("\x01Phone list")));

  TmuxSession tmux;
  demo.start(tmux);
  std::string screen = tmux.capture();
  EXPECT_EQ(TmuxSession::row(screen, 6).substr(0, 16), "  Hello, world  ");
  EXPECT_EQ(TmuxSession::row(screen, 7).substr(0, 12), "  phone     ");
  test::PaneRows cells = test::pane_cells(tmux.capture(true));
  EXPECT_EQ(test::pc_attribute(cells, 2, 6), 0x78) << "a literal";
  EXPECT_EQ(test::pc_attribute(cells, 9, 7), 0x6F) << "the last cell of the eight-column field";
  EXPECT_EQ(test::pc_attribute(cells, 10, 7), 0x78) << "right of the field";
  // Enter on the field offers to manipulate it.
  ASSERT_TRUE(keys_then(tmux, {"Down", "Down", "Down", "Down", "Down", "Enter"}, "Manipulate field at cursor position"));
  EXPECT_NE(tmux.last_capture().find("Edit field    [E]"), std::string::npos) << tmux.last_capture();
  ASSERT_TRUE(keys_then(tmux, {"Escape"}, DemoFolder::EDITOR_HINT));
  demo.quit(tmux);
}

}  // namespace
}  // namespace mivo
