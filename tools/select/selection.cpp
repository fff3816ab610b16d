// One pass over the records the index names, then a stable sort of the chosen positions.
#include "select/selection.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "select/csv_row.h"

namespace mivo::select {
namespace {

constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t RECORD_NUMBERS = RECORDS_MAX + 1;

// The number of leading fields a record must be split into to serve the request.
int fields_needed(const SelectionRequest& request) {
  if (request.keep_rows) return request.field_count;
  int needed = 0;
  for_each_field(request.where, [&](const FieldName& f) { needed = std::max(needed, f.position + 1); });
  for (const SortKey& key : request.sort) needed = std::max(needed, key.field.position + 1);
  return needed;
}

// A chosen position, the record it names (by the count it was chosen
// under), and the sort prefix of the record's first key.
struct Chosen {
  std::uint64_t prefix;
  std::uint32_t position;
  std::uint32_t record;
};

}  // namespace

Selection select_records(const IndexImage& index, RecordBlocks& records, const SelectionRequest& request) {
  Selection result;
  const std::size_t entries = index.entries();
  // The positions that name each record number, chained in index order.
  std::vector<std::uint32_t> first(RECORD_NUMBERS, NONE);
  std::vector<std::uint32_t> next(entries, NONE);
  for (std::size_t p = entries; p-- > 0;) {
    std::uint16_t n = index.record_number(p);
    next[p] = first[n];
    first[n] = static_cast<std::uint32_t>(p);
  }

  const std::size_t key_count = request.sort.size();
  std::vector<Value> keys;                    // key_count values per chosen record
  std::vector<std::uint32_t> chosen_as(entries, NONE);  // per position: its chosen record, or NONE
  std::vector<std::string_view> record_rows;  // with keep_rows: per chosen record
  std::array<std::string_view, FIELDS_MAX> values{};
  const std::span<std::string_view> needed(values.data(), static_cast<std::size_t>(fields_needed(request)));
  std::string row;
  std::uint32_t chosen_records = 0;
  keys.reserve(entries * key_count);

  for (std::size_t n = 0; n < RECORD_NUMBERS; ++n) {
    if (first[n] == NONE) continue;
    // Record 0 is the database's header block.
    std::optional<std::string_view> block =
        n == 0 ? std::nullopt : records.block(static_cast<std::uint16_t>(n));
    if (!block) {
      result.unreadable = static_cast<std::uint16_t>(n);
      result.unreadable_position = first[n];
      return result;
    }
    split_record(*block, needed);
    if (!request.where.matches(values)) continue;
    for (const SortKey& key : request.sort) {
      keys.push_back(
          value_of(result.store.keep(values[static_cast<std::size_t>(key.field.position)]), request.dates));
    }
    if (request.keep_rows) {
      row.clear();
      append_csv_row(row, needed);
      record_rows.push_back(result.store.keep(row));
    }
    for (std::uint32_t p = first[n]; p != NONE; p = next[p]) chosen_as[p] = chosen_records;
    ++chosen_records;
  }

  // Most comparisons are settled by the prefixes alone, which hold the
  // direction too; the keys themselves decide where the prefixes are equal.
  std::vector<Chosen> chosen;
  chosen.reserve(entries);
  for (std::size_t p = 0; p < entries; ++p) {
    const std::uint32_t r = chosen_as[p];
    if (r == NONE) continue;
    std::uint64_t prefix = 0;
    if (key_count > 0) {
      prefix = sort_prefix(keys[r * key_count]);
      if (request.sort.front().descending) prefix = ~prefix;
    }
    chosen.push_back({prefix, static_cast<std::uint32_t>(p), r});
  }
  if (key_count > 0) {
    std::stable_sort(chosen.begin(), chosen.end(), [&](const Chosen& a, const Chosen& b) {
      if (a.prefix != b.prefix) return a.prefix < b.prefix;
      const Value* ka = keys.data() + a.record * key_count;
      const Value* kb = keys.data() + b.record * key_count;
      for (std::size_t k = 0; k < key_count; ++k) {
        int order = compare_for_sort(ka[k], kb[k]);
        if (order != 0) return request.sort[k].descending ? order > 0 : order < 0;
      }
      return false;
    });
  }
  result.order.reserve(chosen.size());
  for (const Chosen& c : chosen) {
    result.order.push_back(c.position);
    if (request.keep_rows) result.rows.push_back(record_rows[c.record]);
  }
  return result;
}

}  // namespace mivo::select
