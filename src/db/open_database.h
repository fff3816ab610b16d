// Opens a database's three files in their fixed order and checks them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/catalogue.h"
#include "db/records.h"
#include "platform/files.h"

namespace mivo {

// Reads "<base>.db"'s header into the catalogue, opens "<base>.x" and reads
// "<base>.tg" into the tag table, in that order; the database and index stay
// open in `records`. Nothing on success, else the message of the first
// failure: "could not open database", "corrupt database", "missing index",
// "missing tag file" or "invalid tag file". Last, files whose generation
// marks disagree (db/generation_mark.h) give "corrupt database".
std::optional<std::string_view> open_database(Files& files, const std::string& base, Catalogue& catalogue,
                                              RecordAccess& records);

}  // namespace mivo
