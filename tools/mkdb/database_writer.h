// Writes a new database's three files in place of an earlier one, so that
// no moment leaves files of the two that the program would open together.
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
// files they replace carry. Each is written whole under a temporary name
// beside it; only when all three are on the disk are they renamed into
// place, .db, .x, then .tg. The header and the tag file, renamed first and
// last, then never carry the same mark until the end, so an import that ends
// half-way leaves files that the program refuses, and the next import
// replaces them. The names and records must have passed check_table. ""
// on success, else a message that says what failed.
std::string write_database(Files& files, const std::string& base, std::string_view title, const CsvRow& names,
                           std::span<const CsvRow> records, const std::vector<bool>& tagged);

}  // namespace mivo::mkdb
