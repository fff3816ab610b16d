// Tests for generation marks: their bytes, finding them, and when a database's marks agree.
#include "db/generation_mark.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fixtures.h"

namespace mivo {
namespace {

// Checks generation marks in three steps: turning a number into a mark and back, finding a mark at
// the start of some bytes, and deciding whether the marks of a database's three files agree. The
// last test writes real files and reads each mark from the place its file keeps it. A mark that is
// absent is an empty optional, not an error.
std::string text(const GenerationMark& mark) { return std::string(mark.data(), mark.size()); }

// A mark is 24 bytes: 8 of signature and 16 digits with leading zeros, so 9999999999999999 is the
// largest number that fits.
TEST(GenerationMark, IsTheSignatureAndSixteenDigits) {
  EXPECT_EQ(text(generation_mark(1)), "MIVO-GEN0000000000000001");
  EXPECT_EQ(text(generation_mark(9999999999999999)), "MIVO-GEN9999999999999999");
  for (std::uint64_t g : {0ull, 1ull, 42ull, 1234567890123456ull}) EXPECT_EQ(generation_of(generation_mark(g)), g);
}

TEST(GenerationMark, IsFoundOnlyWhereTheSignatureBeginsTheBytes) {
  EXPECT_EQ(text(read_mark("MIVO-GEN0000000000000007 and more").value()), "MIVO-GEN0000000000000007");
  EXPECT_FALSE(read_mark("MIVO-GEN000000000000000"));  // one byte short
  EXPECT_FALSE(read_mark(std::string(24, '\0')));
  EXPECT_FALSE(read_mark(" MIVO-GEN0000000000000007"));
  // Other bytes after the signature still make a mark, which only equals itself.
  std::optional<GenerationMark> odd = read_mark("MIVO-GENnot digits here!");
  ASSERT_TRUE(odd);
  // Without digits the number reads as 0, the same as for generation_mark(0), so a 0 does not show
  // that digits were there.
  EXPECT_EQ(generation_of(*odd), 0u);
}

// Two marks that are both present must be equal; an absent one is compared with nothing. So {none,
// a, b} disagrees on index and tags alone, while {none, a, none} has nothing to disagree with.
TEST(GenerationMark, MarksAgreeWhenHeaderAndTagsMatchAndTheIndexHasTheirsOrNone) {
  const GenerationMark a = generation_mark(1);
  const GenerationMark b = generation_mark(2);
  const std::nullopt_t none = std::nullopt;
  const struct {
    const char* what;
    DatabaseMarks marks;
    bool agree;
  } cases[] = {
      {"no marks: made elsewhere", {none, none, none}, true},
      {"all three", {a, a, a}, true},
      {"no index mark: empty, or made elsewhere", {a, none, a}, true},
      {"header and tags of two imports", {a, a, b}, false},
      {"index of another import", {a, b, a}, false},
      {"index and tags of two imports", {none, a, b}, false},
      {"header and tags of two imports, index from elsewhere", {a, none, b}, false},
      // A file without a mark was written by another program, and is believed.
      {"a tag file from elsewhere", {a, a, none}, true},
      {"a header from elsewhere", {none, a, a}, true},
      {"only the tag file marked", {none, none, a}, true},
      {"only the index marked", {none, a, none}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(marks_agree(c.marks), c.agree) << c.what;
}

TEST(GenerationMark, ReadDatabaseMarksLooksWhereEachFileKeepsIt) {
  test::TempDir dir;
  std::string base = dir.file("db");
  test::write_database(base, {.fields = {"a"}, .records = {{"1"}, {"2"}}});
  // Three different numbers, so that a mark taken from the wrong file would show.
  test::put_bytes(base + ".db", 1000, "MIVO-GEN0000000000000003");
  test::put_bytes(base + ".x", 0, "MIVO-GEN0000000000000004");
  test::put_bytes(base + ".tg", 512, "MIVO-GEN0000000000000005");
  PosixFiles files;
  DatabaseMarks marks = read_database_marks(files, base);
  EXPECT_EQ(generation_of(marks.header.value()), 3u);
  EXPECT_EQ(generation_of(marks.index.value()), 4u);
  EXPECT_EQ(generation_of(marks.tags.value()), 5u);
  // A tag file of exactly 512 bytes and a missing index carry none.
  test::write_file(base + ".tg", std::string(512, '\0'));
  std::filesystem::remove(base + ".x");
  marks = read_database_marks(files, base);
  EXPECT_TRUE(marks.header);
  EXPECT_FALSE(marks.index);
  EXPECT_FALSE(marks.tags);
}

}  // namespace
}  // namespace mivo
