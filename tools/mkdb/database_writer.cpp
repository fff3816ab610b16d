// Temporary files beside the targets, written in full, then renamed in a fixed order.
#include "mkdb/database_writer.h"

#include <algorithm>
#include <array>
#include <functional>

#include "db/database_files.h"
#include "db/generation_mark.h"
#include "mkdb/database_image.h"
#include "common/failure_reason.h"
#include "text/safe_text.h"
#include "platform/buffered_writer.h"
#include "platform/file_replacement.h"

namespace mivo::mkdb {
namespace {

// The database file is written through a buffer of 64 records.
constexpr std::size_t DATABASE_BUFFER_BYTES = 64 * BLOCK_BYTES;

// The generation of a new import: one above every mark the files it replaces carry.
std::uint64_t next_generation(const DatabaseMarks& marks) {
  // An empty mark adds nothing to the maximum, so with no marks at all the new generation is 1;
  // marks of 4, 4 and 5 give 6.
  std::uint64_t highest = 0;
  for (const std::optional<GenerationMark>& mark : {marks.header, marks.index, marks.tags}) {
    if (mark) highest = std::max(highest, generation_of(*mark));
  }
  return highest + 1;
}

bool write_bytes(File& file, const std::string& bytes) { return file.write(bytes.data(), bytes.size()); }

}  // namespace

std::string write_database(Files& files, const std::string& base, std::string_view title, const CsvRow& names,
                           std::span<const CsvRow> records, const std::vector<bool>& tagged) {
  const DatabaseFiles files_of = database_files(base);
  const std::array<std::string, 3> targets{files_of.database, files_of.index, files_of.tags};
  // All three targets are looked at before anything is created, so a folder or device under any of
  // the names ends the import with no temporary file made.
  for (const std::string& target : targets) {
    FileKind kind = files.kind(target);
    if (kind != FileKind::none && kind != FileKind::regular) return safe_text(target) + " exists and is not a plain file";
  }
  // The old marks have to be read before the first rename, which takes away the file they come
  // from.
  const GenerationMark mark = generation_mark(next_generation(read_database_marks(files, base)));

  std::array<FileReplacement, 3> pending{FileReplacement(files, targets[0]), FileReplacement(files, targets[1]),
                                         FileReplacement(files, targets[2])};
  // contents[i] fills pending[i], so both arrays keep the order of targets: .db, .x, .tg.
  const std::array<std::function<bool(File&)>, 3> contents{
      [&](File& file) {
        BufferedWriter out(file, DATABASE_BUFFER_BYTES);
        out.write(header_block(title, names, mark));
        for (const CsvRow& values : records) out.write(record_block(values));
        return out.flush();
      },
      [&](File& file) {
        std::string bytes;
        bytes.reserve(records.size() * INDEX_ENTRY_BYTES);
        // Record numbers start at 1. The cast keeps only the low 16 bits, so record 65536 would be
        // entered as 0; the count must have been limited before this point.
        for (std::size_t n = 1; n <= records.size(); ++n) bytes += index_entry(static_cast<std::uint16_t>(n), mark);
        return write_bytes(file, bytes);
      },
      [&](File& file) { return write_bytes(file, tag_file(tagged, mark)); },
  };
  // No rename happens in this loop, so a return from it leaves the three targets as they were.
  for (std::size_t i = 0; i < pending.size(); ++i) {
    FileReplacement& f = pending[i];
    if (!f.open()) return "cannot create " + safe_text(f.temporary()) + tool::because(files);
    if (!contents[i](f.file()) || !f.finish()) return "cannot write " + safe_text(f.temporary()) + tool::because(files);
  }

  std::string unsynced;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    FileReplacement& f = pending[i];
    if (f.put_in_place()) continue;
    // A false from put_in_place has two meanings, told apart by placed(): the rename itself
    // failed, which stops here, or the file is in place but its folder was not synced, which lets
    // the loop go on.
    if (!f.placed()) {
      std::string message = "cannot rename " + safe_text(f.temporary()) + " to " + safe_text(f.target()) + tool::because(files);
      // From the second file on, at least the new .db is already in place beside an old .x or .tg,
      // so the marks no longer agree.
      if (i > 0) message += "; the database cannot be used until mivo_mkdb makes it again";
      return message;
    }
    // In place, but perhaps not yet on the disk: the other files follow all the same.
    if (unsynced.empty()) unsynced = "cannot force the folder of " + safe_text(f.target()) + " to the disk" + tool::because(files);
  }
  // Not empty when a folder could not be synced, even though all three files are in place;
  // run_mkdb reports that as a failure too.
  return unsynced;
}

}  // namespace mivo::mkdb
