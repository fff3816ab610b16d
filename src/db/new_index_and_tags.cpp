// Laying out the new index, and putting it and the new tags in place as one change.
#include "db/new_index_and_tags.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "db/database_files.h"
#include "db/database_image.h"
#include "db/database_replacement.h"
#include "db/failure_reason.h"
#include "platform/files.h"
#include "text/safe_text.h"

namespace mivo {
namespace {

std::string cannot(std::string_view what, const std::string& name, const Outcome& failure) {
  return "cannot " + std::string(what) + " " + safe_text(name) + because(failure);
}

// The bytes of the old tag file in the generation mark's place, as many of
// them as it holds; the read's failure when one fails, which is no end of
// it: the mark would be lost.
Result<std::string> after_table(File& old_tags) {
  Result<std::string> bytes = read_up_to(old_tags, TAG_EXTENSION_OFFSET - 1);
  if (!bytes) return bytes.outcome();
  if (bytes->size() <= TAG_BYTES) return std::string();
  return bytes->substr(TAG_BYTES);
}

}  // namespace

std::string reordered_index(const IndexImage& index, std::span<const std::uint32_t> order) {
  // Each entry is copied straight to its place in bytes made at once.
  std::string bytes(index.entries() * INDEX_ENTRY_BYTES, '\0');
  std::vector<unsigned char> moved(index.entries(), 0);
  std::size_t at = 0;
  const auto put = [&](std::size_t p) {
    if (at + INDEX_ENTRY_BYTES > bytes.size()) bytes.resize(at + INDEX_ENTRY_BYTES);  // a position named twice
    std::memcpy(bytes.data() + at, index.entry(p).data(), INDEX_ENTRY_BYTES);
    at += INDEX_ENTRY_BYTES;
  };
  for (std::uint32_t p : order) {
    put(p);
    moved[p] = 1;
  }
  for (std::size_t p = 0; p < index.entries(); ++p) {
    if (moved[p] == 0) put(p);
  }
  bytes.resize(at);
  return bytes;
}

Outcome write_index_and_tags(Files& files, const std::string& base, const DatabaseLock& held,
                             const std::string& index, const std::vector<bool>& tagged, IndexFile index_file) {
  using Part = DatabaseReplacement::Part;
  const std::string tags_name = database_files(base).tags;
  const std::string unchanged = "; the database is as it was";
  DatabaseReplacement replacement(files, base, held);

  if (index_file == IndexFile::replaced) {
    Result<File*> new_index = replacement.start(Part::index);
    const std::string& index_written = replacement.written_name(Part::index);
    if (!new_index) return Outcome::failed(cannot("create", index_written, new_index.outcome()) + unchanged);
    Outcome index_done = (*new_index)->write(index.data(), index.size());
    if (index_done) index_done = replacement.finish(Part::index);
    if (!index_done) return Outcome::failed(cannot("write", index_written, index_done) + unchanged);
  }
  Opened old_tags = files.open_read(tags_name);
  Result<std::string> kept = old_tags ? after_table(**old_tags) : Result<std::string>(old_tags.outcome());
  if (!kept) return Outcome::failed(cannot("read", tags_name, kept.outcome()) + unchanged);
  Result<File*> new_tags = replacement.start(Part::tags);
  const std::string& tags_written = replacement.written_name(Part::tags);
  if (!new_tags) return Outcome::failed(cannot("create", tags_written, new_tags.outcome()) + unchanged);
  const std::string bytes = tag_file(tagged, *kept, index);
  Outcome tags_done = (*new_tags)->write(bytes.data(), bytes.size());
  if (tags_done) tags_done = replacement.finish(Part::tags);
  if (!tags_done) return Outcome::failed(cannot("write", tags_written, tags_done) + unchanged);
  return replacement.make_change();
}

}  // namespace mivo
