// Writes the databases the benchmarks run on: a small demo-like one and the largest the file formats allow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mivo::bench {

// A sheet field as the sheets file stores it.
struct StoredSheetField {
  int column;
  int line;
  int kind;  // 0 literal, 1 database field
  int length;
  int flags;
  std::string text;
};

// The database files base.db, base.x and base.tg.
struct DatabaseContents {
  std::vector<std::string> fields;
  int record_count = 0;
  // Field f of record r (records from 1).
  std::string (*value)(int record, int field) = nullptr;
  // Index position p (from 1) names this record.
  std::vector<std::uint16_t> index;
  // Positions 1..tagged_up_to are tagged (at most 511: the tag file has 512 bytes).
  int tagged_up_to = 0;
};
void write_database_files(const std::string& base, const DatabaseContents& spec);

// One sheet block of the sheets file.
std::string sheet_block_text(const std::string& name, const std::vector<int>& settings,
                             const std::vector<StoredSheetField>& fields);

// A customer database of 40 records with a "*default*" sheet and a second
// sheet, and the configuration file mivo.cfg, in the folder; base name "demo".
void write_demo(const std::string& folder);
// The demo's "*default*" sheet: a letter of 16 fields on 7 lines, with the
// settings 4 72 1 60 0.
std::vector<StoredSheetField> demo_letter_fields();
// Sheets files for the demo database: `count` copies of the letter, the
// first named "*default*"; and one "*default*" sheet of 511 database fields,
// as many as a sheet holds.
std::string letter_sheets_text(int count);
std::string fullest_sheet_text();

// The largest database: 65,535 records of 16 fields, an index of 65,535
// entries in a shuffled order, positions 1..511 tagged. Base name "large".
void write_largest(const std::string& folder);
// A database of the largest's kind with fewer records: the first `records`
// of its records, the index shuffled the same way, 1..511 tagged.
void write_large_database(const std::string& base, int records);
// The sheet the largest report runs through: 60 lines of several fields each.
std::vector<StoredSheetField> largest_sheet_fields();
// Its settings in the sheets file's order: records following each other
// (repeat_records 0, the sheets file's) or one per page (1).
std::vector<int> largest_sheet_settings(int repeat_records = 0);
// The field names of the largest database.
std::vector<std::string> largest_field_names();

// Waits until the file, if there is one, is on the disk. A user's previous
// report was written long before the next one; without this, replacing it
// would wait for the writing back of one made a moment ago, which only a
// benchmark does.
void settle(const std::string& path);

// Writes the bytes to the file, replacing it; throws on failure.
void write_bytes(const std::string& path, const std::string& bytes);

}  // namespace mivo::bench
