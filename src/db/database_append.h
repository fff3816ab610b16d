// Adding records at the end of a database the package made, as one change
// of its three files.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/catalogue.h"
#include "db/database_lock.h"
#include "db/generation_mark.h"
#include "db/records.h"
#include "platform/files.h"

namespace mivo {

// An append holds the database lock exclusively from the moment it is made
// to its end, so that what it read of the database is still the database
// when the new files take its place.
//
// The new database is the old one with the records after it: the header
// and every record block byte for byte, then the new records; the index's
// entries in their order, then one entry per new record, in order; the tag
// table's bytes for the old index positions, then the new positions' tags,
// and after the mark the extension (db/tag_extension.h) with the tags past
// the table: those the old extension gave while it was met, and the new.
// All three files carry a new generation mark (db/generation_mark.h), one
// above the old files': in the header's mark, in every index entry that
// carries one (an entry written by another program keeps its bytes), and
// after the tag table. They replace the old files as one change
// (db/database_replacement.h), so every reader finds the old database whole
// or the new one, whatever moment the run ends at.
class DatabaseAppend {
 public:
  // Takes the lock, puts in place a change an earlier writer made, and reads
  // the database: only one that mivo_mkdb made, whose header carries a
  // generation mark, whose record blocks are whole and whose index holds
  // whole entries.
  DatabaseAppend(Files& files, const std::string& base);
  DatabaseAppend(const DatabaseAppend&) = delete;
  DatabaseAppend& operator=(const DatabaseAppend&) = delete;

  // Done when the database was read; else why not.
  const Outcome& failure() const { return failure_; }
  // When the failure is open_database's own (db/open_database.h), that
  // failure, for a message that names the file it is about.
  const std::optional<Outcome>& open_failure() const { return open_failure_; }

  // The fields, in their order.
  const std::vector<std::string>& names() const { return names_; }
  // The record blocks of the database file, and the entries of the index.
  std::size_t records() const { return records_; }
  std::size_t entries() const { return index_.size() / INDEX_ENTRY_BYTES; }
  // The index positions tagged (by the table, and past it by the tag
  // file's extension while it is met), up to the last entry.
  std::size_t tagged() const;

  // Writes the database with these records after the old ones, each the
  // values of names() in their order, which the format can hold
  // (db/database_image.h), and the new index positions tagged as `tagged`
  // says, by index position (those of the old entries are kept as they
  // are). Done, or the failure, whose message says what failed and what it
  // left: unless it says otherwise, the database is as it was.
  Outcome append(std::span<const std::vector<std::string>> records, const std::vector<bool>& tagged);
  // The same with the records' values as views, names().size() of them for
  // each record, one record after another.
  Outcome append(std::span<const std::string_view> values, const std::vector<bool>& tagged);

 private:
  bool read_database(const DatabaseLock& held);
  // The parts of the new files: the database file written whole (false
  // when a read of the old one or a write failed, and which), the index and
  // the tag file.
  Outcome write_database_file(File& file, std::span<const std::string_view> values, const GenerationMark& mark,
                              bool& read_failed);
  std::string new_index(std::size_t added, const GenerationMark& mark) const;
  std::string new_tag_file(const std::vector<bool>& tagged, const GenerationMark& mark, std::string_view index) const;

  Files& files_;
  std::string base_;
  std::optional<DatabaseLock> lock_;
  Outcome failure_;
  std::optional<Outcome> open_failure_;
  Catalogue catalogue_;
  RecordAccess open_;  // the database file and the index, open
  std::vector<std::string> names_;
  std::size_t records_ = 0;
  std::string index_;
  std::array<std::uint8_t, TAG_BYTES> tags_{};
  std::optional<GenerationMark> header_mark_;
};

}  // namespace mivo
