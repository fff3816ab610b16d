// Finding the length the longest values are cut to, and cutting them between characters.
#include "mkdb/record_cut.h"

#include <algorithm>

#include "db/database_format.h"
#include "db/database_image.h"
#include "text/text_cells.h"

namespace mivo::mkdb {
namespace {

// The bytes the values take when none is longer than `cap`.
std::size_t bytes_capped(std::span<const std::string_view> values, std::size_t cap) {
  std::size_t bytes = 0;
  for (std::string_view value : values) bytes += std::min(value.size(), cap);
  return bytes;
}

}  // namespace

std::size_t cut_to_fit(std::vector<std::string>& values) {
  std::vector<std::string_view> views(values.begin(), values.end());
  const std::size_t cut = cut_to_fit(std::span<std::string_view>(views));
  for (std::size_t i = 0; i < values.size(); ++i) values[i].resize(views[i].size());
  return cut;
}

std::size_t cut_to_fit(std::span<std::string_view> values) {
  if (record_bytes_needed(std::span<const std::string_view>(values)) <= RECORD_BYTES) return 0;
  // The room for the values besides their line ends; at most 16 fields
  // leave it well above 0.
  const std::size_t room = RECORD_BYTES - values.size();
  // The greatest cap at which the values fit: the bytes grow with the cap.
  std::size_t low = 0;
  std::size_t high = room;
  while (low < high) {
    const std::size_t mid = (low + high + 1) / 2;
    if (bytes_capped(values, mid) <= room) low = mid;
    else high = mid - 1;
  }
  std::size_t cut = 0;
  for (std::string_view& value : values) {
    if (value.size() <= low) continue;
    value = value.substr(0, cell_start(value, low));
    ++cut;
  }
  return cut;
}

}  // namespace mivo::mkdb
