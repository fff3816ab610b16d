// The --tag choice: which index positions of a new database are tagged.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outcome.h"

namespace mivo::mkdb {

// "all" tags every record's position; "none" tags nothing; a list such as
// "1,4-7" tags those positions: by index position whether it is tagged,
// element 0 unused. A position beyond the records or a list that does not
// read is a failure (Failure::invalid) saying why.
// With `added_after`, the records are added after that many entries of an
// index, whose positions are not tagged here: the numbers of a list count
// the records added from 1, and the n-th stands at position added_after + n.
Result<std::vector<bool>> choose_tags(std::string_view text, std::size_t record_count,
                                      std::optional<std::size_t> added_after = std::nullopt);

}  // namespace mivo::mkdb
