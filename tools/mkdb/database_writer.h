// Writes a new database's three files so that they appear together or not at all.
#pragma once

#include <span>
#include <string>

#include "mkdb/csv.h"

namespace mivo::mkdb {

// Writes base.db (the header block, then the records numbered from 1), base.x
// (one entry per record, in their order) and base.tg (the tag file's bytes),
// each first under a temporary name beside it. Only when all three are
// written and flushed are they renamed into place, replacing files of those
// names. On failure the temporary files are removed and the message says
// what failed; "" on success.
std::string write_database(const std::string& base, const std::string& header, std::span<const CsvRow> records,
                           const std::string& tags);

}  // namespace mivo::mkdb
