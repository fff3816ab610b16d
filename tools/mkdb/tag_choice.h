// The --tag choice: which index positions of a new database are tagged.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mivo::mkdb {

struct TagChoice {
  std::vector<bool> tagged;  // by index position; element 0 is unused
  std::string error;         // empty when the choice was understood
};

// "all" tags every record's position; "none" tags nothing; a list such as
// "1,4-7" tags those positions. A position beyond the records or a list that
// does not read is an error saying why.
// With `added_after`, the records are added after that many entries of an
// index, whose positions are not tagged here: the numbers of a list count
// the records added from 1, and the n-th stands at position added_after + n.
TagChoice choose_tags(std::string_view text, std::size_t record_count,
                      std::optional<std::size_t> added_after = std::nullopt);

}  // namespace mivo::mkdb
