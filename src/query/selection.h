// Choosing the index positions whose records pass the condition, and putting them in the order of the sort keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "db/database_bytes.h"
#include "query/condition.h"
#include "query/date_reading.h"
#include "query/expression_reader.h"
#include "query/text_store.h"

namespace mivo::query {

// What to choose, with every field name already bound to its position.
struct SelectionRequest {
  const Condition& where;
  std::span<const SortKey> sort;
  int field_count = 0;
  bool keep_rows = false;  // keep each chosen record's values as a CSV row
  DateOrder dates = DateOrder::iso;  // how the sort keys read dates
  // The threads that share the scan of the records and the sort, when the
  // records can be read by several at once (RecordBlocks::concurrent()); 0:
  // as many as the machine has cores, up to SCAN_THREADS_MAX, and fewer for
  // few records. The selection is the same whatever the count.
  unsigned threads = 0;
};

constexpr unsigned SCAN_THREADS_MAX = 8;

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
// names once, whatever the index's order: in rising order of record number,
// or, with several threads, each thread a run of record numbers of its own,
// the runs' choices then joined in their order.
Selection select_records(const IndexImage& index, RecordBlocks& records, const SelectionRequest& request);

}  // namespace mivo::query
