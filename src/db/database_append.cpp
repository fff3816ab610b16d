// Reading the database under the lock, then writing it again with the new records after the old.
#include "db/database_append.h"

#include <array>
#include <functional>

#include "db/database_files.h"
#include "db/database_image.h"
#include "db/database_replacement.h"
#include "db/failure_reason.h"
#include "db/open_database.h"
#include "db/tag_extension.h"
#include "platform/buffered_writer.h"
#include "text/safe_text.h"

namespace mivo {
namespace {

// The database file is copied and written through a buffer of 64 records.
constexpr std::size_t DATABASE_BUFFER_BYTES = 64 * RECORD_BYTES;

constexpr std::string_view AS_IT_WAS = "; the database is as it was";

// The size of an open file; files that cannot tell are read through, and
// stand at their end afterwards. The failure of a seek or read that failed.
Result<std::uint64_t> size_of(File& file) {
  if (std::optional<FileIdentity> identity = file.identity()) return identity->size;
  if (Outcome rewound = file.seek(0); !rewound) return rewound;
  std::vector<char> buffer(DATABASE_BUFFER_BYTES);
  std::uint64_t size = 0;
  for (;;) {
    const Result<std::size_t> n = file.read(buffer.data(), buffer.size());
    if (!n) return n.outcome();
    if (*n == 0) return size;
    size += *n;
  }
}

// Copies `count` bytes from where `from` stands; a failure when it ends
// before them, or the read's when one fails.
Outcome copy_bytes(File& from, std::uint64_t count, BufferedWriter& to) {
  std::vector<char> buffer(DATABASE_BUFFER_BYTES);
  while (count > 0) {
    const Result<std::size_t> n =
        from.read(buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(count, buffer.size())));
    if (!n) return n.outcome();
    if (*n == 0) return Outcome::failed();
    to.write(std::string_view(buffer.data(), *n));
    count -= *n;
  }
  return {};
}

}  // namespace

DatabaseAppend::DatabaseAppend(Files& files, const std::string& base) : files_(files), base_(base) {
  Result<DatabaseLock> lock = lock_database_for_writing(files, base, Writing::changes);
  if (!lock) {
    failure_ = lock.outcome();
    if (lock.message() == DATABASE_NOT_OPENED) open_failure_ = lock.outcome();
    return;
  }
  lock_ = std::move(*lock);
  failure_ = mend_database(files, base, *lock_);
  if (failure_) read_database(*lock_);
}

bool DatabaseAppend::read_database(const DatabaseLock& held) {
  const DatabaseFiles names = database_files(base_);
  const auto fail = [&](std::string text) {
    failure_ = Outcome::failed(std::move(text));
    return false;
  };
  if (Outcome failure = open_database(files_, base_, catalogue_, open_, held); !failure) {
    open_failure_ = failure;
    return fail(std::string(failure.message()));
  }
  // Only the package writes the header's mark; a header of another program
  // may hold its names there, and the mark of the new generation would
  // overwrite them. (Building the catalogue changed only line ends in the
  // header, which a mark does not hold.) The files opened carry no marks
  // that differ, so the new generation is one above the header's.
  header_mark_ = read_mark(std::string_view(catalogue_.header().data(), HEADER_BYTES).substr(HEADER_MARK_OFFSET));
  if (!header_mark_) {
    return fail(safe_text(names.database) +
                " was made by another program: its header carries no generation mark, and records are added only "
                "to a database that mivo_mkdb made");
  }
  for (const char* name : catalogue_.field_names()) names_.emplace_back(name);

  const Result<std::uint64_t> size = size_of(*open_.database_file());
  if (!size) return fail("cannot read " + safe_text(names.database) + because(size.outcome()));
  const std::uint64_t blocks = (*size - HEADER_BYTES) / RECORD_BYTES;
  if ((*size - HEADER_BYTES) % RECORD_BYTES != 0) {
    return fail(safe_text(names.database) + " ends inside record " + std::to_string(blocks + 1) +
                ", so no record can be added after it");
  }
  if (blocks > RECORDS_MAX) {
    return fail(safe_text(names.database) + " holds " + std::to_string(blocks) +
                " record blocks, more than a database can number");
  }
  records_ = static_cast<std::size_t>(blocks);

  constexpr std::size_t LIMIT = RECORDS_MAX * INDEX_ENTRY_BYTES;
  Result<std::string> index = read_up_to(*open_.index_file(), LIMIT);
  if (!index) return fail("cannot read " + safe_text(names.index) + because(index.outcome()));
  if (index->size() > LIMIT) {
    return fail(safe_text(names.index) + " holds more than " + std::to_string(RECORDS_MAX) +
                " entries, more than a database can number");
  }
  if (index->size() % INDEX_ENTRY_BYTES != 0) {
    return fail(safe_text(names.index) + " ends inside entry " + std::to_string(index->size() / INDEX_ENTRY_BYTES + 1));
  }
  index_ = std::move(*index);
  tags_ = open_.tags();
  return true;
}

std::size_t DatabaseAppend::tagged() const {
  std::size_t count = 0;
  for (std::size_t p = 1; p <= entries(); ++p) count += open_.is_tagged(static_cast<int>(p)) ? 1 : 0;
  return count;
}

Outcome DatabaseAppend::write_database_file(File& file, std::span<const std::string_view> values,
                                            const GenerationMark& mark, bool& read_failed) {
  File& old = *open_.database_file();
  std::string header(HEADER_BYTES, '\0');
  read_failed = true;
  if (Outcome rewound = old.seek(0); !rewound) return rewound;
  if (read_fully(old, header.data(), header.size()) < header.size()) return Outcome::failed();
  header.replace(HEADER_MARK_OFFSET, mark.size(), mark.data(), mark.size());
  BufferedWriter out(file, DATABASE_BUFFER_BYTES);
  out.write(header);
  if (Outcome copied = copy_bytes(old, std::uint64_t{records_} * RECORD_BYTES, out); !copied) return copied;
  read_failed = false;
  const std::size_t fields = names_.size();
  std::array<char, RECORD_BYTES> block;
  for (std::size_t at = 0; at + fields <= values.size() && fields > 0; at += fields) {
    put_record_block(values.subspan(at, fields), block);
    out.write({block.data(), block.size()});
  }
  return out.flush();
}

std::string DatabaseAppend::new_index(std::size_t added, const GenerationMark& mark) const {
  std::string bytes = index_;
  for (std::size_t at = 0; at < bytes.size(); at += INDEX_ENTRY_BYTES) {
    if (read_mark(std::string_view(bytes).substr(at + INDEX_MARK_OFFSET, GENERATION_MARK_BYTES))) {
      bytes.replace(at + INDEX_MARK_OFFSET, mark.size(), mark.data(), mark.size());
    }
  }
  bytes.reserve(bytes.size() + added * INDEX_ENTRY_BYTES);
  for (std::size_t n = 1; n <= added; ++n) bytes += index_entry(static_cast<std::uint16_t>(records_ + n), mark);
  return bytes;
}

std::string DatabaseAppend::new_tag_file(const std::vector<bool>& tagged, const GenerationMark& mark,
                                         std::string_view index) const {
  std::string bytes(tags_.begin(), tags_.end());
  // A tag beyond the old index, which tagged nothing, does not pass to a
  // new record.
  for (std::size_t p = entries() + 1; p < TAG_BYTES; ++p) bytes[p] = p < tagged.size() && tagged[p] ? TAGGED : '\0';
  // The old positions past the table keep the tags the old extension gave
  // them while it was met, the new ones take theirs; the extension is
  // written anew for the new table and index.
  std::vector<bool> all(index.size() / INDEX_ENTRY_BYTES + 1, false);
  for (std::size_t p = TAG_BYTES; p < all.size(); ++p) {
    all[p] = p <= entries() ? open_.is_tagged(static_cast<int>(p)) : p < tagged.size() && tagged[p];
  }
  const std::string extension = tag_extension(all, bytes, index);
  bytes.append(mark.data(), mark.size());
  return bytes + extension;
}

Outcome DatabaseAppend::append(std::span<const std::vector<std::string>> records, const std::vector<bool>& tagged) {
  const std::vector<std::string_view> values = record_views(records, names_.size());
  return append(std::span<const std::string_view>(values), tagged);
}

Outcome DatabaseAppend::append(std::span<const std::string_view> values, const std::vector<bool>& tagged) {
  if (!failure_) return failure_;
  const std::size_t added = names_.empty() ? 0 : values.size() / names_.size();
  if (std::max(records_, entries()) + added > RECORDS_MAX) {
    return Outcome::failed("the database would hold more than " + std::to_string(RECORDS_MAX) + " records" +
                           std::string(AS_IT_WAS));
  }
  const GenerationMark mark = generation_mark(generation_of(*header_mark_) + 1);
  const std::string index = new_index(added, mark);
  const std::string tag_file = new_tag_file(tagged, mark, index);
  bool read_failed = false;

  using Part = DatabaseReplacement::Part;
  DatabaseReplacement replacement(files_, base_, *lock_);
  const std::array<std::pair<Part, std::function<Outcome(File&)>>, 3> contents{{
      {Part::database, [&](File& file) { return write_database_file(file, values, mark, read_failed); }},
      {Part::index, [&](File& file) { return file.write(index.data(), index.size()); }},
      {Part::tags, [&](File& file) { return file.write(tag_file.data(), tag_file.size()); }},
  }};
  for (const auto& [part, write] : contents) {
    const std::string& name = replacement.written_name(part);
    Result<File*> file = replacement.start(part);
    if (!file) {
      return Outcome::failed("cannot create " + safe_text(name) + because(file.outcome()) + std::string(AS_IT_WAS));
    }
    Outcome written = write(**file);
    if (written) written = replacement.finish(part);
    if (!written) {
      const std::string what =
          read_failed ? "read " + safe_text(database_files(base_).database) : "write " + safe_text(name);
      return Outcome::failed("cannot " + what + because(written) + std::string(AS_IT_WAS));
    }
  }
  return replacement.make_change();
}

}  // namespace mivo
