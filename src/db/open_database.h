// Opens a database's three files in their fixed order and checks them, and
// opens them again when another program has changed them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "db/catalogue.h"
#include "db/database_lock.h"
#include "db/records.h"
#include "platform/files.h"

namespace mivo {

// Which versions of the database's three files (.db, .x, .tg) were opened;
// a file whose version cannot be told has none.
struct DatabaseSnapshot {
  std::array<std::optional<FileIdentity>, 3> files;
  bool operator==(const DatabaseSnapshot&) const = default;
};

// Reads "<base>.db"'s header into the catalogue, opens "<base>.x" and reads
// "<base>.tg" into the tag table (and its extension's tags, where the index
// meets its check: db/tag_extension.h), in that order, or the new files of a
// change that a writer made and did not put in place
// (db/database_replacement.h); the database and index stay open in
// `records`. The shared database lock is held while they are opened, and
// only then: a writer never writes a file in place, so what is open stays
// the version opened. Nothing on success, else the message of the first
// failure: DATABASE_BUSY, "could not open database", "corrupt database",
// "missing index", "missing tag file" or "invalid tag file". Last, files
// whose generation marks disagree (db/generation_mark.h) give "corrupt
// database". `opened`, when given, gets the versions of the files opened.
std::optional<std::string_view> open_database(Files& files, const std::string& base, Catalogue& catalogue,
                                              RecordAccess& records, DatabaseSnapshot* opened = nullptr);
// The same for a caller that holds the database lock already, such as a
// writer.
std::optional<std::string_view> open_database(Files& files, const std::string& base, Catalogue& catalogue,
                                              RecordAccess& records, const DatabaseLock& held,
                                              DatabaseSnapshot* opened = nullptr);

enum class Reopening {
  unchanged,       // the files opened are still the database
  reopened,        // they were not; the database's files are open now
  fields_changed,  // they were not, and the new database's fields are not the catalogue's: nothing changed
  failed,          // they were not, and the new database could not be opened: nothing changed
};
struct ReopenOutcome {
  Reopening result = Reopening::unchanged;
  std::string_view failure;  // with failed: open_database's message
};

// Under the shared lock, tells whether the files that make up the database
// now are the versions of `opened` (by device, inode, size and time of the
// last write); when they are not, opens them, and when their fields are the
// catalogue's (the same names in the same order), puts their records and tag
// table in `records` and their versions in `opened`.
ReopenOutcome reopen_if_changed(Files& files, const std::string& base, const Catalogue& catalogue,
                                RecordAccess& records, DatabaseSnapshot& opened);

}  // namespace mivo
