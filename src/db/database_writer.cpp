// Temporary files beside the targets, written in full, then renamed in a fixed order.
#include "db/database_writer.h"

#include <algorithm>
#include <array>
#include <functional>

#include "db/database_files.h"
#include "db/database_image.h"
#include "db/database_lock.h"
#include "db/database_replacement.h"
#include "db/failure_reason.h"
#include "db/generation_mark.h"
#include "platform/buffered_writer.h"
#include "text/safe_text.h"

namespace mivo {
namespace {

// The database file is written through a buffer of 1,024 records: a write
// of a mebibyte costs the system little more than one of a kilobyte.
constexpr std::size_t DATABASE_BUFFER_BYTES = 1024 * RECORD_BYTES;

// The generation of a new import: one above every mark the files it replaces carry.
std::uint64_t next_generation(const DatabaseMarks& marks) {
  // A file without a mark is passed over, and one whose digits cannot be read counts as 0. Marks
  // of 4, 4 and 7 give 8; no marks at all give 1.
  std::uint64_t highest = 0;
  for (const std::optional<GenerationMark>& mark : {marks.header, marks.index, marks.tags}) {
    if (mark) highest = std::max(highest, generation_of(*mark));
  }
  return highest + 1;
}

Outcome write_bytes(File& file, const std::string& bytes) { return file.write(bytes.data(), bytes.size()); }

}  // namespace

Outcome write_database(Files& files, const std::string& base, std::string_view title,
                       std::span<const std::string> names, std::span<const std::vector<std::string>> records,
                       const std::vector<bool>& tagged) {
  // These are views, not copies, so the records must stay unchanged until the other overload
  // returns.
  const std::vector<std::string_view> values = record_views(records, names.size());
  return write_database(files, base, title, names, std::span<const std::string_view>(values), tagged);
}

Outcome write_database(Files& files, const std::string& base, std::string_view title,
                       std::span<const std::string> names, std::span<const std::string_view> values,
                       const std::vector<bool>& tagged) {
  const std::size_t fields = names.size();
  // Without fields there are no records, which also avoids dividing by zero. Values beyond the
  // last whole record are left out: 10 values of 3 fields make 3 records.
  const std::size_t count = fields == 0 ? 0 : values.size() / fields;
  Result<DatabaseLock> lock = lock_database_for_writing(files, base, Writing::makes);
  if (!lock) return lock.outcome();
  // Mending comes before the marks are read, because read_database_marks looks only at the final
  // names: a change still waiting under the new names would otherwise not count towards the next
  // generation.
  if (Outcome mended = mend_database(files, base, *lock); !mended) return mended;
  const DatabaseFiles files_of = database_files(base);
  for (const std::string& target : {files_of.database, files_of.index, files_of.tags}) {
    FileKind kind = files.kind(target);
    if (kind != FileKind::none && kind != FileKind::regular) {
      return Outcome::failed(safe_text(target) + " exists and is not a plain file");
    }
  }
  const GenerationMark mark = generation_mark(next_generation(read_database_marks(files, base)));

  std::string index;
  index.reserve(count * INDEX_ENTRY_BYTES);
  // Record numbers start at 1 and must fit in 16 bits, so the caller keeps the count to 65535 at
  // most.
  for (std::size_t n = 1; n <= count; ++n) index += index_entry(static_cast<std::uint16_t>(n), mark);

  using Part = DatabaseReplacement::Part;
  // Declared after the lock and so destroyed before it: when a step below fails, the destructor
  // removes the started files while the lock is still held.
  DatabaseReplacement replacement(files, base, *lock);
  // The writers capture locals by reference and run only in the loop below. The index bytes are
  // built beforehand because the tag file is made from them as well.
  const std::array<std::pair<Part, std::function<Outcome(File&)>>, 3> contents{{
      {Part::database,
       [&](File& file) {
         BufferedWriter out(file, DATABASE_BUFFER_BYTES);
         out.write(header_block(title, names, mark));
         std::array<char, RECORD_BYTES> block;
         for (std::size_t r = 0; r < count; ++r) {
           // With 3 fields, r = 2 takes values 6 to 8. The one block is filled anew for each
           // record.
           put_record_block(values.subspan(r * fields, fields), block);
           out.write({block.data(), block.size()});
         }
         return out.flush();
       }},
      {Part::index, [&](File& file) { return write_bytes(file, index); }},
      {Part::tags,
       [&](File& file) {
         return write_bytes(file, tag_file(tagged, {mark.data(), mark.size()}, index));
       }},
  }};
  // Each part is finished before the next starts, and a failed write skips finish. make_change
  // refuses a part started but not finished, and needs the tag file.
  for (const auto& [part, write] : contents) {
    const std::string& name = replacement.written_name(part);
    Result<File*> file = replacement.start(part);
    if (!file) return Outcome::failed("cannot create " + safe_text(name) + because(file.outcome()));
    Outcome written = write(**file);
    if (written) written = replacement.finish(part);
    if (!written) return Outcome::failed("cannot write " + safe_text(name) + because(written));
  }
  return replacement.make_change();
}

}  // namespace mivo
