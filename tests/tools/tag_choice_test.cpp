// Tests for the --tag choice.
#include "mkdb/tag_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mivo::mkdb {
namespace {

using TagChoice = Result<std::vector<bool>>;

// The tagged positions of a choice, in order; none for a choice refused.
std::vector<std::size_t> positions(const TagChoice& c) {
  std::vector<std::size_t> out;
  // A refused choice yields an empty vector here, so the loop below has nothing to visit. Index p
  // is the position itself: slot 0 belongs to no record, and the loop still looks at it, so a flag
  // wrongly set there would show up as a 0 in the result.
  const std::vector<bool> tagged = c.value_or({});
  for (std::size_t p = 0; p < tagged.size(); ++p) {
    if (tagged[p]) out.push_back(p);
  }
  return out;
}

TEST(TagChoiceTest, ChoicesThatRead) {
  struct Case {
    std::string text;
    std::size_t records;
    std::vector<std::size_t> tagged;
  };
  const std::vector<Case> cases = {
      {"all", 3, {1, 2, 3}},
      {"all", 0, {}},
      {"none", 3, {}},
      {"2", 3, {2}},
      {"1,3", 3, {1, 3}},
      {"2-4", 9, {2, 3, 4}},
      {"1,4-6,9", 9, {1, 4, 5, 6, 9}},
      {"3-3", 3, {3}},
      {"2,1-3,2", 3, {1, 2, 3}},  // overlaps are harmless
      {"511", 600, {511}},
      // Beyond the tag table's 511 positions, up to the last record.
      {"510-513,600", 600, {510, 511, 512, 513, 600}},
      {"65535", 65535, {65535}},
  };
  for (const Case& c : cases) {
    TagChoice t = choose_tags(c.text, c.records);
    // The message is compared before the value is asserted, so an unexpected refusal prints its
    // reason. The assertion then ends the test before t-> could reach for a value that is not
    // there.
    EXPECT_EQ(t.message(), "") << c.text;
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(positions(t), c.tagged) << c.text;
    // One flag more than there are records, for the unused slot 0: "1,3" with 3 records gives 4
    // flags, of which 1 and 3 are set.
    EXPECT_EQ(t->size(), c.records + 1) << c.text;
  }
}

TEST(TagChoiceTest, AllTagsEveryRecord) {
  for (std::size_t records : {511u, 512u, 65535u}) {
    TagChoice t = choose_tags("all", records);
    ASSERT_EQ(t.message(), "");
    ASSERT_TRUE(t);
    std::vector<std::size_t> tagged = positions(t);
    // The positions come out ascending and without repeats, so the right count with 1 in front and
    // the last record at the back proves that every record is tagged. It must be an assertion, as
    // front() and back() need a non-empty vector.
    ASSERT_EQ(tagged.size(), records);
    EXPECT_EQ(tagged.front(), 1u);
    EXPECT_EQ(tagged.back(), records);
  }
}

TEST(TagChoiceTest, RecordsAddedAfterAnIndexAreCountedFromOne) {
  // The text counts among the added records, and the result is shifted by what stands before them:
  // "1,3" after 508 gives 509 and 511.
  const struct {
    std::string text;
    std::size_t added, after;
    std::vector<std::size_t> tagged;
  } cases[] = {
      {"none", 3, 10, {}},
      {"all", 3, 10, {11, 12, 13}},
      {"all", 3, 0, {1, 2, 3}},
      {"2-3", 3, 10, {12, 13}},
      {"1,3", 3, 508, {509, 511}},
      // Past the tag table as well.
      {"all", 3, 509, {510, 511, 512}},
      {"1,3", 3, 65532, {65533, 65535}},
      {"all", 0, 511, {}},
  };
  for (const auto& c : cases) {
    TagChoice t = choose_tags(c.text, c.added, c.after);
    EXPECT_EQ(t.message(), "") << c.text << " after " << c.after;
    EXPECT_TRUE(t) << c.text << " after " << c.after;
    EXPECT_EQ(positions(t), c.tagged) << c.text << " after " << c.after;
  }
  // An explicit 0 for the third argument still words the refusal in terms of added records, while
  // the call with two arguments speaks of a position in the database.
  EXPECT_EQ(choose_tags("4", 3, 0).message(), "--tag 4: cannot tag record 4 of those added: 3 are added");
}

TEST(TagChoiceTest, RefusalsSayWhy) {
  struct Case {
    std::string text;
    std::size_t records;
    std::string error;
  };
  // The ending shared by texts that do not read as a choice at all. A number with too many digits,
  // such as 99999999999, gets it too, rather than the message about a position past the last
  // record.
  const std::string forms = ": give all, none, or positions such as 1,4-7";
  const std::vector<Case> cases = {
      {"601", 600, "--tag 601: cannot tag position 601: the database has 600 records"},
      {"500-65536", 65535, "--tag 500-65536: cannot tag position 65536: the database has 65535 records"},
      {"4", 3, "--tag 4: cannot tag position 4: the database has 3 records"},
      {"1-4", 3, "--tag 1-4: cannot tag position 4: the database has 3 records"},
      {"0", 3, "--tag 0: index positions count from 1"},
      {"3-1", 3, "--tag 3-1: the range 3-1 runs backwards"},
      {"", 3, "--tag " + forms},
      {"All", 3, "--tag All" + forms},
      {"1,", 3, "--tag 1," + forms},
      {",1", 3, "--tag ,1" + forms},
      {"1-", 3, "--tag 1-" + forms},
      {"-2", 3, "--tag -2" + forms},
      {"1-2-3", 3, "--tag 1-2-3" + forms},
      {"+1", 3, "--tag +1" + forms},
      {" 1", 3, "--tag  1" + forms},
      {"1x", 3, "--tag 1x" + forms},
      {"99999999999", 3, "--tag 99999999999" + forms},
  };
  for (const Case& c : cases) {
    const TagChoice t = choose_tags(c.text, c.records);
    EXPECT_FALSE(t) << c.text;
    EXPECT_EQ(t.message(), c.error) << c.text;
  }
}

}  // namespace
}  // namespace mivo::mkdb
