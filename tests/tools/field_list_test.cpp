// Tests for reading the --fields list: the forms of its names. What it
// refuses is tested through the command line (mkdb_fields_test.cpp).
#include "mkdb/field_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace mivo::mkdb {
namespace {

TEST(FieldListTest, BareAndQuotedNamesRenamedOrNot) {
  using Fields = std::vector<std::pair<std::string, std::string>>;  // column, name
  const struct {
    std::string list;
    Fields fields;
  } cases[] = {
      {"Title", {{"Title", "Title"}}},
      {"Title,Year=Date,Country", {{"Title", "Title"}, {"Year", "Date"}, {"Country", "Country"}}},
      // Blanks at the ends of a bare name are left out, those inside kept.
      {" Title , Release date = Date ", {{"Title", "Title"}, {"Release date", "Date"}}},
      // Quoted, a name is taken exactly: commas, "=", blanks and doubled quotes.
      {"\"Title, original\"", {{"Title, original", "Title, original"}}},
      {"\"a=b\"=ab,x=\"c=d\"", {{"a=b", "ab"}, {"x", "c=d"}}},
      {"\" padded \"", {{" padded ", " padded "}}},
      {" \"q\"\"uote\" = \"\"\"\" ", {{"q\"uote", "\""}}},
      // A column without a name, renamed.
      {"\"\"=Notes", {{"", "Notes"}}},
      // A quote inside a bare name is an ordinary character, as in a CSV file.
      {"5\" disks", {{"5\" disks", "5\" disks"}}},
      // Bytes beyond ASCII as they are.
      {"Ann\xC3\xA9" "e=\xE5\xB9\xB4", {{"Ann\xC3\xA9" "e", "\xE5\xB9\xB4"}}},
      {"a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p", {{"a", "a"}, {"b", "b"}, {"c", "c"}, {"d", "d"}, {"e", "e"}, {"f", "f"},
                                           {"g", "g"}, {"h", "h"}, {"i", "i"}, {"j", "j"}, {"k", "k"}, {"l", "l"},
                                           {"m", "m"}, {"n", "n"}, {"o", "o"}, {"p", "p"}}},
  };
  for (const auto& c : cases) {
    Result<std::vector<FieldChoice>> read = read_field_list(c.list);
    EXPECT_EQ(read.message(), "") << c.list;
    ASSERT_TRUE(read) << c.list;
    Fields fields;
    for (const FieldChoice& f : *read) fields.emplace_back(f.column, f.name);
    EXPECT_EQ(fields, c.fields) << c.list;
  }
}

}  // namespace
}  // namespace mivo::mkdb
