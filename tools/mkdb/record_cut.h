// --cut: shortening the longest values of a record until it fits.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mivo::mkdb {

// Shortens the longest of the values, all to one length, the greatest at
// which the values with their line ends fit a record (db/database_format.h),
// so that no value is cut further than it must be and the others stay whole:
// with values of 900 and 300 bytes the first is cut to 722, with two of 600
// both are cut to 511. Each value is cut between character positions, as the
// screen shows them (text/text_cells.h), never inside a UTF-8 sequence nor
// between a letter and its marks, so it may end a few bytes short of that
// length. Values that fit already are left as they are. The number of values
// cut.
std::size_t cut_to_fit(std::vector<std::string>& values);
// The same with the values as views, each cut by shortening its view.
std::size_t cut_to_fit(std::span<std::string_view> values);

}  // namespace mivo::mkdb
