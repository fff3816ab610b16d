// Tests for --cut's rule: the longest values cut to one length, the
// greatest at which the record fits, each between character positions.
#include "mkdb/record_cut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mivo::mkdb {
namespace {

std::string times(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

TEST(RecordCutTest, TheLongestValuesAreCutToOneLengthBetweenCharacters) {
  const std::string a(1, 'a');
  const std::string e_acute = "\xC3\xA9";           // é, two bytes
  const std::string euro = "\xE2\x82\xAC";          // €, three bytes
  const std::string e_mark = "e\xCC\x81";           // e and a combining acute: one character of three bytes
  const std::string coder = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB";  // woman, joiner, laptop: 11 bytes
  const struct {
    const char* what;
    std::vector<std::string> values;
    std::vector<std::string> cut;
    std::size_t count;
  } cases[] = {
      {"fits exactly", {times(a, 1023)}, {times(a, 1023)}, 0},
      {"a byte over", {times(a, 1024)}, {times(a, 1023)}, 1},
      {"only the longest", {times(a, 900), times("b", 300)}, {times(a, 722), times("b", 300)}, 1},
      {"two as long", {times(a, 600), times("b", 600)}, {times(a, 511), times("b", 511)}, 2},
      {"the shorter ones whole", {times(a, 800), times("b", 200), times("c", 100)},
       {times(a, 721), times("b", 200), times("c", 100)}, 1},
      {"sixteen fields", std::vector<std::string>(16, times(a, 100)), std::vector<std::string>(16, times(a, 63)), 16},
      // 1023 bytes would end inside the 512th é.
      {"two-byte characters", {times(e_acute, 600)}, {times(e_acute, 511)}, 1},
      {"three-byte characters at the boundary", {times(euro, 400)}, {times(euro, 341)}, 1},
      // 1022 bytes would part the 341st letter from its mark, 1023 cut the mark.
      {"a letter and its mark", {"x" + times(e_mark, 400)}, {"x" + times(e_mark, 340)}, 1},
      {"an emoji sequence across the boundary", {times(a, 1015) + coder}, {times(a, 1015)}, 1},
      // A byte that is not UTF-8 stands for a character of its own.
      {"bytes that are not UTF-8", {std::string(1100, '\xFF')}, {std::string(1023, '\xFF')}, 1},
  };
  for (const auto& c : cases) {
    std::vector<std::string> values = c.values;
    EXPECT_EQ(cut_to_fit(values), c.count) << c.what;
    EXPECT_EQ(values, c.cut) << c.what;
  }
}

}  // namespace
}  // namespace mivo::mkdb
