// The start-up checks of a database's files, shared by the program and the tools.
#include "db/open_database.h"

#include <array>
#include <memory>

#include "db/database_replacement.h"
#include "db/generation_mark.h"
#include "db/tag_extension.h"

namespace mivo {
namespace {

// The versions of the files that are the database now.
DatabaseSnapshot current_snapshot(Files& files, const std::string& base) {
  // The names are resolved before the versions are taken, so a change that a writer made but did
  // not put in place is compared by its new files, the same ones open_database would open. The
  // versions stand in the order .db, .x, .tg, as open_database fills them in.
  const CurrentFiles current = current_database_files(files, base);
  return {{files.identity(current.database), files.identity(current.index), files.identity(current.tags)}};
}

}  // namespace

Outcome open_database(Files& files, const std::string& base, Catalogue& catalogue, RecordAccess& records,
                      DatabaseSnapshot* opened) {
  Result<DatabaseLock> lock = lock_database_for_reading(files, base);
  if (!lock) return lock.outcome();
  // The lock is local to this call: it covers all of the other overload's opening and reading, and
  // ends with the return.
  return open_database(files, base, catalogue, records, *lock, opened);
}

Outcome open_database(Files& files, const std::string& base, Catalogue& catalogue, RecordAccess& records,
                      const DatabaseLock& /*held*/, DatabaseSnapshot* opened) {
  const CurrentFiles names = current_database_files(files, base);
  DatabaseSnapshot versions;
  DatabaseMarks marks;
  Opened database = files.open_read(names.database);
  if (!database) return Outcome::failed(DATABASE_NOT_OPENED).caused_by(database.outcome());
  // The version is asked of the open file, not of its name, so it belongs to the very bytes that
  // are read from here on.
  versions.files[0] = (*database)->identity();
  auto& header = catalogue.header();
  // The header is read straight into the catalogue's own buffer, which build() then works from, so
  // a short read must be refused before build() runs.
  if (read_fully(**database, header.data(), header.size()) < header.size()) return Outcome::failed(DATABASE_CORRUPT);
  marks.header = read_mark({header.data() + HEADER_MARK_OFFSET, GENERATION_MARK_BYTES});
  if (!catalogue.build()) return Outcome::failed(DATABASE_CORRUPT);

  Opened index = files.open_read(names.index);
  if (!index) return Outcome::failed(INDEX_MISSING).caused_by(index.outcome());
  versions.files[1] = (*index)->identity();
  std::array<char, INDEX_ENTRY_BYTES> first_entry{};
  // An index shorter than one entry is no failure here: its mark stays as it was made, and
  // marks_agree() at the end decides.
  if (read_fully(**index, first_entry.data(), first_entry.size()) == first_entry.size()) {
    marks.index = read_mark({first_entry.data() + INDEX_MARK_OFFSET, GENERATION_MARK_BYTES});
  }
  // Reading the first entry moved the file's position, and attach() resets only the buffer, so
  // without this seek the walk would begin at the second entry.
  if (Outcome rewound = (*index)->seek(0); !rewound) return Outcome::failed(INDEX_MISSING).caused_by(rewound);
  // This comes before the tag file because attach() resets the extension to none, and because the
  // extension's check reads the index through records.index_file(), which is null until now.
  records.attach(std::move(*database), std::move(*index));

  Opened tag_file = files.open_read(names.tags);
  if (!tag_file) return Outcome::failed(TAG_FILE_MISSING).caused_by(tag_file.outcome());
  versions.files[2] = (*tag_file)->identity();
  auto& tags = records.tags();
  std::size_t got = read_fully(**tag_file, tags.data(), tags.size());
  std::array<char, GENERATION_MARK_BYTES> after_tags{};
  std::size_t got_mark = read_fully(**tag_file, after_tags.data(), after_tags.size());
  if (got < tags.size()) return Outcome::failed(TAG_FILE_INVALID);
  marks.tags = read_mark({after_tags.data(), got_mark});
  // With the 512 bytes of the table and the 24 of the mark read, the tag file stands at byte 536,
  // where read_tag_extension() expects it. A file that ends sooner keeps the state none that
  // attach() set.
  if (got_mark == after_tags.size()) {
    // The index is read through for the extension's check, and walked from its start again later.
    ExtensionReading extension =
        read_tag_extension(**tag_file, {reinterpret_cast<const char*>(tags.data()), tags.size()}, *records.index_file());
    records.set_tag_extension(extension.state, std::move(extension.tags));
    records.rewind_index();
  }
  (*tag_file)->close();

  // Files of two imports side by side: made by an earlier version of the
  // package, whose imports could end before all their files were in place,
  // or put together by hand.
  if (!marks_agree(marks)) return Outcome::failed(DATABASE_CORRUPT);
  // The versions are handed over only when every check has passed; after a failure the caller's
  // snapshot is unchanged.
  if (opened) *opened = versions;
  return {};
}

Outcome reopen_if_changed(Files& files, const std::string& base, const Catalogue& catalogue, RecordAccess& records,
                          DatabaseSnapshot& opened) {
  Result<DatabaseLock> lock = lock_database_for_reading(files, base);
  if (!lock) return Outcome::failed(DATABASE_BUSY_TO_PRINT, Failure::busy);
  // The same lock covers this comparison and the opening below, so no writer can change the files
  // between the two.
  if (current_snapshot(files, base) == opened) return {};
  Catalogue fresh_catalogue;
  RecordAccess fresh_records;
  DatabaseSnapshot fresh;
  if (Outcome failed = open_database(files, base, fresh_catalogue, fresh_records, *lock, &fresh); !failed) {
    return Outcome::failed(std::string(DATABASE_UNREADABLE) + std::string(failed.message())).caused_by(failed);
  }
  // The new files were opened into local objects, so on this return, as on the one above, the
  // caller's records still read the old ones.
  if (!fresh_catalogue.same_fields(catalogue)) return Outcome::failed(DATABASE_FIELDS_CHANGED, Failure::refused);
  records = std::move(fresh_records);
  opened = fresh;
  return Outcome::noted(DATABASE_REOPENED);
}

}  // namespace mivo
