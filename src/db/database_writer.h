// Writes a new database's three files in place of an earlier one, so that
// no moment leaves files of the two for a reader to open together.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace mivo {

// Writes base.db (the header block, then the records numbered from 1), base.x
// (one entry per record, in their order) and base.tg (the tags, by index
// position), all three with a generation mark one above the highest the
// files they replace carry, and puts them in place as one change
// (db/database_replacement.h), holding the database lock exclusively from
// the first look at the earlier files to the last rename. So every reader
// finds the earlier database or the new one, whatever moment the run ends
// at. The title, the names and the records must be what the format holds
// (db/database_image.h). Done, or the failure, whose message says what
// failed.
Outcome write_database(Files& files, const std::string& base, std::string_view title,
                       std::span<const std::string> names, std::span<const std::vector<std::string>> records,
                       const std::vector<bool>& tagged);
// The same with the records' values as views, names.size() of them for
// each record, one record after another: a writer of many records keeps no
// string for each value.
Outcome write_database(Files& files, const std::string& base, std::string_view title,
                       std::span<const std::string> names, std::span<const std::string_view> values,
                       const std::vector<bool>& tagged);

}  // namespace mivo
