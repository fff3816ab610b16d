// Writes a new database's three files in place of an earlier one, so that
// no moment leaves files of the two for a reader to open together.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mkdb/csv.h"
#include "platform/files.h"

namespace mivo::mkdb {

// Writes base.db (the header block, then the records numbered from 1), base.x
// (one entry per record, in their order) and base.tg (the tags, by index
// position), all three with a generation mark one above the highest the
// files they replace carry, and puts them in place as one change
// (db/database_replacement.h), holding the database lock exclusively from
// the first look at the earlier files to the last rename. So every reader
// finds the earlier database or the new one, whatever moment the run ends
// at. The names and records must have passed check_table. "" on success,
// else a message that says what failed.
std::string write_database(Files& files, const std::string& base, std::string_view title, const CsvRow& names,
                           std::span<const CsvRow> records, const std::vector<bool>& tagged);

}  // namespace mivo::mkdb
