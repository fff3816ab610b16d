// Tests for writing a report onto a stream: its bytes as they are, or shown safely on a terminal however the writes cut them.
#include "report/stream_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace mivo::report_tool {
namespace {

// The stream's text after the pieces are written one by one and the file closed.
std::string written(const std::vector<std::string>& pieces, bool terminal) {
  std::ostringstream out;
  StreamFile file(out, terminal);
  for (const std::string& piece : pieces) EXPECT_TRUE(file.write(piece.data(), piece.size()));
  EXPECT_TRUE(file.close());
  return out.str();
}

TEST(StreamFileTest, AStreamThatIsNoTerminalGetsTheBytesAsTheyAre) {
  const std::vector<std::string> pieces = {"\x1b[2J\xC2", "\x9B\xFF\n", "\r\f\x07"};
  EXPECT_EQ(written(pieces, false), "\x1b[2J\xC2\x9B\xFF\n\r\f\x07");
}

TEST(StreamFileTest, ATerminalGetsControlBytesAndBrokenUtf8Shown) {
  const struct {
    std::vector<std::string> pieces;
    std::string shown;
  } cases[] = {
      {{"Oslo\tNorway\r\n\f"}, "Oslo\tNorway\r\n\f"},
      {{"\x1b]0;owned\x07\n"}, "\\x1B]0;owned\\x07\n"},
      {{"a\x7F\x01z"}, "a\\x7F\\x01z"},
      {{"\xC2\x9B" "2J"}, "\\xC2\\x9B2J"},  // a C1 control in UTF-8
      {{"\xFF\xC3(\n"}, "\\xFF\\xC3(\n"},
      // Characters cut between writes arrive whole.
      {{"Z\xC3", "\xBCrich\n"}, "Z\xC3\xBCrich\n"},
      {{"\xE2", "\x82", "\xAC"}, "\xE2\x82\xAC"},
      {{"\xF0\x9F", "\x98\x80!"}, "\xF0\x9F\x98\x80!"},
      {{"\xC2", "\x9B"}, "\\xC2\\x9B"},
      // One left unfinished at the close is shown byte by byte.
      {{"end\xE2\x82"}, "end\\xE2\\x82"},
      {{"\xE2\x82", "\n"}, "\\xE2\\x82\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(written(c.pieces, true), c.shown) << testing::PrintToString(c.pieces);
  }
}

TEST(StreamFileTest, AFailingStreamFailsTheWriteAndTheClose) {
  for (bool terminal : {false, true}) {
    std::ostream nowhere(nullptr);
    StreamFile file(nowhere, terminal);
    EXPECT_FALSE(file.write("text\n", 5)) << terminal;
    EXPECT_FALSE(file.close()) << terminal;
  }
}

TEST(StreamFileTest, NothingIsWrittenAfterTheClose) {
  std::ostringstream out;
  StreamFile file(out, false);
  ASSERT_TRUE(file.write("a", 1));
  ASSERT_TRUE(file.close());
  EXPECT_FALSE(file.write("b", 1));
  EXPECT_TRUE(file.close());
  EXPECT_EQ(out.str(), "a");
}

}  // namespace
}  // namespace mivo::report_tool
