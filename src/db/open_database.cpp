// The start-up checks of a database's files, shared by the program and the tools.
#include "db/open_database.h"

#include <array>
#include <memory>

#include "db/database_files.h"
#include "db/generation_mark.h"

namespace mivo {

// A failure undoes nothing: the catalogue keeps the header bytes read, and after attach() the
// records keep both files open.
std::optional<std::string_view> open_database(Files& files, const std::string& base, Catalogue& catalogue,
                                              RecordAccess& records) {
  const DatabaseFiles names = database_files(base);
  DatabaseMarks marks;
  std::unique_ptr<File> database = files.open_read(names.database);
  if (!database) return "could not open database";
  auto& header = catalogue.header();
  if (read_fully(*database, header.data(), header.size()) < header.size()) return "corrupt database";
  // Taken before build(), which overwrites line feeds in this same block with NUL bytes.
  marks.header = read_mark({header.data() + HEADER_MARK_OFFSET, GENERATION_MARK_BYTES});
  if (!catalogue.build()) return "corrupt database";

  std::unique_ptr<File> index = files.open_read(names.index);
  if (!index) return "missing index";
  std::array<char, INDEX_ENTRY_BYTES> first_entry{};
  // An index shorter than one entry is no failure here; its mark stays empty, which marks_agree()
  // accepts.
  if (read_fully(*index, first_entry.data(), first_entry.size()) == first_entry.size()) {
    marks.index = read_mark({first_entry.data() + INDEX_MARK_OFFSET, GENERATION_MARK_BYTES});
  }
  // attach() resets the walk's state but not the file's position, so without this seek the second
  // entry would be handed out as position 1.
  if (!index->seek(0)) return "missing index";
  records.attach(std::move(database), std::move(index));

  std::unique_ptr<File> tag_file = files.open_read(names.tags);
  if (!tag_file) return "missing tag file";
  auto& tags = records.tags();
  std::size_t got = read_fully(*tag_file, tags.data(), tags.size());
  // This read continues where the tag table ended, at byte 512, which is TAG_MARK_OFFSET.
  std::array<char, GENERATION_MARK_BYTES> after_tags{};
  std::size_t got_mark = read_fully(*tag_file, after_tags.data(), after_tags.size());
  tag_file->close();
  if (got < tags.size()) return "invalid tag file";
  // The view covers just the bytes that arrived: a tag file of exactly 512 bytes gives an empty
  // view, hence no mark rather than an error.
  marks.tags = read_mark({after_tags.data(), got_mark});

  // Files of two imports side by side: an import ended before all its files
  // were in place.
  if (!marks_agree(marks)) return "corrupt database";
  return std::nullopt;
}

}  // namespace mivo
