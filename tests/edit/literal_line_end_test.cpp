// Tests that a literal never holds a line end, which would split its line in the sheets file.
#include <gtest/gtest.h>

#include "support/program.h"
#include "support/session.h"

namespace mivo {
namespace {

TEST(LiteralLineEndTest, ALineEndTypedWithCtrlVIsDroppedFromTheText) {
  struct Case {
    const char* keys;
    std::vector<std::string> fields;
  };
  const std::vector<Case> cases = {
      {"<Enter>la<C-v><C-j>b<Enter>", {"0:2:ab"}},
      {"<Enter>l<C-v><C-j><Enter>", {}},  // nothing left: no field
      {"<Enter>la<C-v><C-m><C-v><C-a>b<Enter>", {"0:4:a\r\x01" "b"}},  // other control bytes stay
  };
  for (const Case& c : cases) {
    test::Session s;
    s.edit(c.keys);
    EXPECT_EQ(s.fields_of(0), c.fields) << c.keys;
  }
}

TEST(LiteralLineEndTest, ATextWithALineEndAndAMarkerByteStoresAsOneFieldLine) {
  test::Program p;
  // A line end and a marker byte after it would have made a block of its own.
  ASSERT_EQ(p.run("<Enter>lx<C-v><C-j><C-v><C-a>fake<Enter><Esc>s<Esc>q"), 0);
  EXPECT_EQ(p.sheets(), test::sheet_block("*default*", {4, 72, 0, 60, 0}, {{0, 0, 0, 6, 24, "x\x01" "fake"}}));
}

}  // namespace
}  // namespace mivo
