// Tests for binding the field names of expressions to a database's fields, and for writing them as expressions do.
#include "query/field_binding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "query/expression_reader.h"
#include "support/fixtures.h"

namespace mivo::query {
namespace {

TEST(FieldBinding, ANameFindsTheFieldOfTheSameBytesOnly) {
  Catalogue catalogue;
  const std::string block = test::header_block({"name", "City", "zip code", "city"});
  std::memcpy(catalogue.header().data(), block.data(), HEADER_BYTES);
  ASSERT_TRUE(catalogue.build());
  const struct {
    std::string name;
    int position;  // -1: none
  } cases[] = {
      {"name", 0}, {"City", 1}, {"city", 3}, {"zip code", 2},
      {"Name", -1}, {"zip", -1}, {"", -1},
      {std::string("name\0x", 6), -1},  // the bytes after a NUL are no less part of the name
  };
  for (const auto& c : cases) {
    FieldName field{c.name};
    EXPECT_EQ(bind_field(field, catalogue), c.position >= 0) << c.name;
    EXPECT_EQ(field.position, c.position) << c.name;
  }
}

TEST(FieldBinding, WrittenFieldsReadBackAsTheSameName) {
  const struct {
    std::string name;
    std::string written;
  } cases[] = {
      {"city", "city"},
      {"zip-code.2", "zip-code.2"},
      {"zip code", "[zip code]"},
      {"and", "[and]"},  // a keyword
      {"a=b", "[a=b]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(written_field(c.name), c.written);
    SortKeyReading reading = read_sort_key(c.written);
    ASSERT_FALSE(reading.error) << c.written;
    EXPECT_EQ(reading.key.field.name, c.name);
  }
}

}  // namespace
}  // namespace mivo::query
