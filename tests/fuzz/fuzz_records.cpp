// Fuzz target: walking any index over any tag table and splitting any database bytes into field values.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "db/records.h"
#include "fuzz_checks.h"
#include "memory_files.h"

using namespace mivo;

namespace {

// The values of a record block by the splitting rule, worked out apart from
// the program: the text up to each LF, cut at a NUL; missing values empty.
std::vector<std::string> expected_values(std::string_view block, int field_count) {
  std::vector<std::string> values;
  std::size_t start = 0;
  while (static_cast<int>(values.size()) < field_count) {
    // A last piece with no LF after it is not a value: "Ann\nOs" gives only "Ann", whatever
    // field_count asks for.
    std::size_t lf = block.find('\n', start);
    if (lf == std::string_view::npos) break;
    std::string_view value = block.substr(start, lf - start);
    // Without a NUL, find gives npos and substr keeps the whole value; "ab\0cd" becomes "ab".
    values.emplace_back(value.substr(0, value.find('\0')));
    start = lf + 1;
  }
  // Filled up to FIELDS_MAX, not field_count, since the caller compares every index below
  // FIELDS_MAX and expects empty text past the values found.
  values.resize(FIELDS_MAX);
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const int field_count = input.ConsumeIntegralInRange<int>(0, static_cast<int>(FIELDS_MAX));
  // The length need not be a multiple of INDEX_ENTRY_BYTES, so an index can end in the middle of
  // an entry.
  const std::string index = input.ConsumeRandomLengthString(64 * INDEX_ENTRY_BYTES);
  std::vector<std::uint8_t> tags = input.ConsumeBytes<std::uint8_t>(TAG_BYTES);
  // ConsumeBytes returns fewer bytes when the input runs short; the positions left over count as
  // untagged.
  tags.resize(TAG_BYTES, 0);
  const std::string database = input.ConsumeRemainingBytesAsString();

  fuzz::MemoryFiles files;
  files.put("db.db", database);
  files.put("db.x", index);
  RecordAccess records;
  records.attach(files.open_read("db.db").value_or(nullptr), files.open_read("db.x").value_or(nullptr));
  std::copy(tags.begin(), tags.end(), records.tags().begin());

  // Twice, since every report rewinds the index and walks it again.
  for (int pass = 0; pass < 2; ++pass) {
    records.rewind_index();
    const std::size_t whole = index.size() / INDEX_ENTRY_BYTES;
    // No bound here: the walk ends at the break once n reaches whole, after one call more than
    // there are whole entries. That last result must carry a position too, whole + 1.
    for (std::size_t n = 0;; ++n) {
      IndexEntry entry = records.next_index_entry();
      fuzz::require(entry.position == static_cast<int>(n) + 1, "index positions do not count from 1");
      if (n == whole) {
        fuzz::require(entry.kind == (index.size() % INDEX_ENTRY_BYTES == 0 ? IndexEntry::Kind::end
                                                                           : IndexEntry::Kind::broken),
                      "the index ends wrongly");
        break;
      }
      fuzz::require(entry.kind == IndexEntry::Kind::entry, "a whole entry did not read");
      // The low byte comes first: 0x34 then 0x12 is record 0x1234. The casts keep a byte of 0x80
      // or more from turning negative as a char and spoiling the sum.
      const auto lo = static_cast<std::uint8_t>(index[n * INDEX_ENTRY_BYTES + 30]);
      const auto hi = static_cast<std::uint8_t>(index[n * INDEX_ENTRY_BYTES + 31]);
      fuzz::require(entry.record_number == (lo | hi << 8), "the record number is not bytes 30 and 31");
      // Tags are indexed by the position itself, which counts from 1, so tags[0] is not consulted
      // here; a position of TAG_BYTES or more must read as untagged.
      const bool tagged = entry.position < static_cast<int>(TAG_BYTES) && tags[static_cast<std::size_t>(entry.position)] != 0;
      fuzz::require(records.is_tagged(entry.position) == tagged, "the tag of a position is wrong");

      const std::size_t at = static_cast<std::size_t>(entry.record_number) * RECORD_BYTES;
      // Record 0 is the header block, never a record.
      const bool whole_record = entry.record_number != 0 && at + RECORD_BYTES <= database.size();
      fuzz::require(records.read_record(entry.record_number, field_count) == whole_record,
                    "a record read though short or record 0, or failed though whole");
      // The field values are compared only after a read that succeeded; the walk goes on to the
      // next entry.
      if (!whole_record) continue;
      std::vector<std::string> expected =
          expected_values(std::string_view(database).substr(at, RECORD_BYTES), field_count);
      for (int i = 0; i < static_cast<int>(FIELDS_MAX); ++i) {
        std::string_view value = records.field_value(i);
        // Checked apart from the text, because a null view and an empty one compare equal.
        fuzz::require(value.data() != nullptr, "a field without a value text");
        fuzz::require(expected[static_cast<std::size_t>(i)] == value, "a field value differs from the record");
      }
    }
  }
  return 0;
}
