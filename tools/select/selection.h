// Choosing the index positions whose records pass the condition, and putting them in the order of the sort keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "select/condition.h"
#include "select/database_bytes.h"
#include "select/date_reading.h"
#include "select/expression_reader.h"
#include "select/text_store.h"

namespace mivo::select {

// What to choose, with every field name already bound to its position.
struct SelectionRequest {
  const Condition& where;
  std::span<const SortKey> sort;
  int field_count = 0;
  bool keep_rows = false;  // keep each chosen record's values as a CSV row
  DateOrder dates = DateOrder::iso;  // how the sort keys read dates
};

struct Selection {
  // The chosen index positions, counting from 0, in sort order; records that
  // compare equal keep their index order.
  std::vector<std::uint32_t> order;
  // With keep_rows: the CSV row of each position in `order`, in that order.
  std::vector<std::string_view> rows;
  // When a record the index names could not be read whole, or is record 0
  // (the header block): its number, and the first index position (from 0)
  // that names it. Nothing is chosen then.
  std::optional<std::uint16_t> unreadable;
  std::size_t unreadable_position = 0;

  TextStore store;  // the texts that rows and the sort keys view
};

// Tests the record of every index entry, reading each record the index
// names once, in rising order of record number, whatever the index's order.
Selection select_records(const IndexImage& index, RecordBlocks& records, const SelectionRequest& request);

}  // namespace mivo::select
