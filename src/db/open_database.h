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

// The failures of open_database besides DATABASE_BUSY and DATABASE_NOT_OPENED.
constexpr std::string_view DATABASE_CORRUPT = "corrupt database";
constexpr std::string_view INDEX_MISSING = "missing index";
constexpr std::string_view TAG_FILE_MISSING = "missing tag file";
constexpr std::string_view TAG_FILE_INVALID = "invalid tag file";

// Reads "<base>.db"'s header into the catalogue, opens "<base>.x" and reads
// "<base>.tg" into the tag table (and its extension's tags, where the index
// meets its check: db/tag_extension.h), in that order, or the new files of a
// change that a writer made and did not put in place
// (db/database_replacement.h); the database and index stay open in
// `records`. The shared database lock is held while they are opened, and
// only then: a writer never writes a file in place, so what is open stays
// the version opened. Done, or the first failure: DATABASE_BUSY
// (Failure::busy), DATABASE_NOT_OPENED, DATABASE_CORRUPT, INDEX_MISSING,
// TAG_FILE_MISSING or TAG_FILE_INVALID, with the system's reason where a
// file could not be opened or read. Last, files whose generation marks
// disagree (db/generation_mark.h) give DATABASE_CORRUPT. `opened`, when
// given, gets the versions of the files opened.
Outcome open_database(Files& files, const std::string& base, Catalogue& catalogue, RecordAccess& records,
                      DatabaseSnapshot* opened = nullptr);
// The same for a caller that holds the database lock already, such as a
// writer.
Outcome open_database(Files& files, const std::string& base, Catalogue& catalogue, RecordAccess& records,
                      const DatabaseLock& held, DatabaseSnapshot* opened = nullptr);

// What Print report is told when the database on disk is no longer the one
// it opened.
constexpr std::string_view DATABASE_REOPENED = "Database changed by another program -- opened again";
constexpr std::string_view DATABASE_FIELDS_CHANGED = "Database fields changed -- restart mivo_rg to print";
constexpr std::string_view DATABASE_BUSY_TO_PRINT = "Database busy: another program is changing it";
// Followed by open_database's message.
constexpr std::string_view DATABASE_UNREADABLE = "Database changed and cannot be opened: ";

// Under the shared lock, tells whether the files that make up the database
// now are the versions of `opened` (by device, inode, size and time of the
// last write); when they are not, opens them, and when their fields are the
// catalogue's (the same names in the same order), puts their records and tag
// table in `records` and their versions in `opened`. Done with nothing to
// tell when the files are still the database; done with DATABASE_REOPENED
// when they were opened again. Otherwise nothing changed: DATABASE_FIELDS_CHANGED
// (Failure::refused) when the new database's fields are others,
// DATABASE_BUSY_TO_PRINT (Failure::busy) when a writer held the lock for the
// whole wait, and DATABASE_UNREADABLE with open_database's message when the
// new database could not be opened (its reason that failure's).
Outcome reopen_if_changed(Files& files, const std::string& base, const Catalogue& catalogue, RecordAccess& records,
                          DatabaseSnapshot& opened);

}  // namespace mivo
