// Tests for building the catalogue from the header block.
#include "db/catalogue.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/fixtures.h"

namespace mivo {
namespace {

using test::header_block;

// Copies a header block into the catalogue's own buffer and has it build the field names from
// there. The block must hold at least HEADER_BYTES bytes, as that many are copied whatever its
// length. The names are pointers into that buffer, so they last no longer than the catalogue and
// change when another block is built over them. The tests alter single bytes of a good block to
// see which headers are taken.
bool build(Catalogue& c, const std::string& block) {
  std::memcpy(c.header().data(), block.data(), HEADER_BYTES);
  return c.build();
}

TEST(Catalogue, NamesFollowTheirLinesFirstCharacter) {
  Catalogue c;
  ASSERT_TRUE(build(c, header_block({"name", "total", "city"})));
  ASSERT_EQ(c.field_count(), 3);
  EXPECT_STREQ(c.field_name(0), "name");
  EXPECT_STREQ(c.field_name(1), "total");
  EXPECT_STREQ(c.field_name(2), "city");
  ASSERT_EQ(c.field_names().size(), 3u);
  EXPECT_EQ(c.field_names()[1], c.field_name(1));
  // The names live inside the header block.
  EXPECT_GE(c.field_name(1), c.header().data());
  EXPECT_LT(c.field_name(1), c.header().data() + HEADER_BYTES);
}

TEST(Catalogue, TheCountDecidesHowManyLinesAreRead) {
  std::string block = header_block({"a", "b", "c", "d", "e"});
  // Bytes 6 and 7 hold the count as two digits; "02" leaves the last three of the five lines
  // unread.
  block[6] = '0';
  block[7] = '2';
  Catalogue c;
  ASSERT_TRUE(build(c, block));
  EXPECT_EQ(c.field_count(), 2);
  EXPECT_EQ(c.find_field("c"), -1);
}

TEST(Catalogue, NoFieldsGiveNoNames) {
  Catalogue c;
  ASSERT_TRUE(build(c, header_block({})));
  EXPECT_EQ(c.field_count(), 0);
  EXPECT_TRUE(c.field_names().empty());
}

TEST(Catalogue, FindFieldComparesExactlyAndTakesTheFirst) {
  Catalogue c;
  ASSERT_TRUE(build(c, header_block({"city", "name", "city"})));
  EXPECT_EQ(c.find_field("city"), 0);
  EXPECT_EQ(c.find_field("name"), 1);
  EXPECT_EQ(c.find_field("NAME"), -1);
  EXPECT_EQ(c.find_field("nam"), -1);
  EXPECT_EQ(c.find_field(nullptr), -1);
  // Compares addresses, not text: find_name returns the catalogue's own pointer to the first
  // match.
  EXPECT_EQ(c.find_name("city"), c.field_name(0));
  EXPECT_EQ(c.find_name("x"), nullptr);
}

TEST(Catalogue, RejectsHeadersItCannotHold) {
  // Takes the block by value, so a case changes its own copy and calls can be nested to set two
  // bytes.
  auto with = [](std::string block, std::size_t at, char byte) {
    block[at] = byte;
    return block;
  };
  std::string no_lf(HEADER_BYTES, 'x');
  // A valid count of "00" leaves the missing line end as the reason for the refusal.
  no_lf[6] = '0';
  no_lf[7] = '0';
  std::string lf_last = no_lf;
  lf_last[1023] = '\n';
  std::string empty_line = header_block({"a", "b"});
  // "Test database\n" ends at byte 28; the first field line "Ca\n" follows.
  empty_line.replace(29, 3, "\n\n\n");
  const struct {
    const char* what;
    std::string block;
  } cases[] = {
      {"no LF from byte 15 on", no_lf},
      {"the first LF is the last byte", lf_last},
      {"count not two digits", with(header_block({"a"}), 6, ' ')},
      {"count above 16", with(with(header_block({"a"}), 6, '1'), 7, '7')},
      {"field lines run out", with(header_block({"a", "b"}), 7, '5')},
      {"an empty field line", empty_line},
  };
  for (const auto& c : cases) {
    // A new catalogue for each case keeps an earlier block from affecting the result.
    Catalogue catalogue;
    EXPECT_FALSE(build(catalogue, c.block)) << c.what;
  }
}

TEST(Catalogue, AcceptsSixteenFieldsAndAOneCharacterLine) {
  std::vector<std::string> names;
  for (int i = 0; i < 16; ++i) names.push_back("f" + std::to_string(i));
  Catalogue c;
  ASSERT_TRUE(build(c, header_block(names)));
  EXPECT_EQ(c.field_count(), 16);
  EXPECT_STREQ(c.field_name(15), "f15");
  // The same catalogue is built again, so the one empty name has to replace the first of the
  // sixteen.
  names = {""};  // a line of only its first character: an empty name
  ASSERT_TRUE(build(c, header_block(names)));
  EXPECT_STREQ(c.field_name(0), "");
}

}  // namespace
}  // namespace mivo
