// Tests for splitting a record block where its bytes are looked at many at a time: values that cross from one
// group of bytes to the next, and blocks of any length.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "db/records.h"

namespace mivo {
namespace {

// The values as the format defines them, one byte at a time: each ends at
// an LF, a NUL inside it ends it early, and a field with no LF-ended value
// is empty.
std::vector<std::string> values_by_bytes(const std::string& block, std::size_t fields) {
  std::vector<std::string> values;
  std::size_t start = 0;
  while (values.size() < fields) {
    const std::size_t lf = block.find('\n', start);
    if (lf == std::string::npos) break;
    const std::string value = block.substr(start, lf - start);
    values.push_back(value.substr(0, value.find('\0')));
    start = lf + 1;
  }
  values.resize(fields);
  return values;
}

std::vector<std::string> split(const std::string& block, std::size_t fields) {
  std::array<std::string_view, FIELDS_MAX> values{};
  split_record(block, {values.data(), fields});
  return {values.begin(), values.begin() + static_cast<std::ptrdiff_t>(fields)};
}

// Line ends and NUL bytes on either side of the 64-byte groups, values that
// span several groups, and blocks shorter or longer than a record.
TEST(SplitRecord, ValuesAcrossTheGroupsOfBytesLookedAtTogether) {
  const std::string s63(63, 'a'), s64(64, 'b'), s65(65, 'c');
  const struct {
    const char* what;
    std::string block;
  } cases[] = {
      {"an LF as byte 63, the last of the first group", s63 + "\nx\n"},
      {"an LF as byte 64, the first of the second", s64 + "\nx\n"},
      {"an LF as byte 65", s65 + "\nx\n"},
      {"a NUL as byte 63, its LF in the next group", s63.substr(0, 62) + std::string(1, '\0') + "zz\nnext\n"},
      {"a NUL in one group, its LF three groups on", "v" + std::string(1, '\0') + std::string(200, 'w') + "\ny\n"},
      {"NUL bytes in the value after one that a NUL ended",
       "a" + std::string(1, '\0') + "b\nc" + std::string(3, '\0') + "d\ne\n"},
      {"a value of NUL bytes only across groups", std::string(130, '\0') + "\nafter\n"},
      {"many short values over several groups", [] {
         std::string b;
         for (int i = 0; i < 16; ++i) b += std::string(static_cast<std::size_t>(i * 5), 'k') + "\n";
         return b;
       }()},
      {"a block of fewer than 64 bytes", "a\nbb\n"},
      {"a block ending inside a group with no LF", s64 + "\n" + "tail"},
      {"a block of 100 bytes, the LF in its last byte", std::string(99, 'q') + "\n"},
      {"an empty block", ""},
      {"a record's padding after its values", [] {
         std::string b = "one\ntwo\n";
         b.resize(1024, '\0');
         return b;
       }()},
  };
  for (const auto& c : cases) {
    for (std::size_t fields : {0u, 1u, 2u, 3u, 16u}) {
      EXPECT_EQ(split(c.block, fields), values_by_bytes(c.block, fields)) << c.what << ", " << fields << " fields";
    }
  }
}

// Every placement of a value's LF and of a NUL inside it, within and across
// two groups, against the byte-at-a-time reading.
TEST(SplitRecord, EveryPlaceOfALineEndAndANul) {
  for (std::size_t lf = 0; lf < 140; ++lf) {
    for (std::size_t nul : {std::size_t{0}, lf / 2, lf > 0 ? lf - 1 : 0, std::size_t{200}}) {
      std::string block(lf, 'v');
      if (nul < lf) block[nul] = '\0';
      block += "\nnext\n";
      EXPECT_EQ(split(block, 3), values_by_bytes(block, 3)) << "LF at " << lf << ", NUL at " << nul;
    }
  }
}

}  // namespace
}  // namespace mivo
