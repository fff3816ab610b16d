// Laying out the new index, and putting it and the new tags in place as one change.
#include "db/new_index_and_tags.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "db/database_files.h"
#include "db/database_image.h"
#include "db/database_replacement.h"
#include "db/failure_reason.h"
#include "text/safe_text.h"

namespace mivo {
namespace {

// The bytes of the old tag file in the generation mark's place, as many of
// them as it holds; nothing when a read of it fails, which is no end of it:
// the mark would be lost.
std::optional<std::string> after_table(File& old_tags) {
  std::array<char, TAG_EXTENSION_OFFSET> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    long n = old_tags.read(bytes.data() + got, bytes.size() - got);
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got <= TAG_BYTES) return std::string();
  return std::string(bytes.data() + TAG_BYTES, got - TAG_BYTES);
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

std::string write_index_and_tags(Files& files, const std::string& base, const DatabaseLock& held,
                                 const std::string& index, const std::vector<bool>& tagged, IndexFile index_file) {
  using Part = DatabaseReplacement::Part;
  const std::string tags_name = database_files(base).tags;
  const std::string unchanged = "; the database is as it was";
  DatabaseReplacement replacement(files, base, held);

  if (index_file == IndexFile::replaced) {
    File* new_index = replacement.start(Part::index);
    const std::string& index_written = replacement.written_name(Part::index);
    if (new_index == nullptr) return "cannot create " + safe_text(index_written) + because(files) + unchanged;
    if (!new_index->write(index.data(), index.size()) || !replacement.finish(Part::index)) {
      return "cannot write " + safe_text(index_written) + because(files) + unchanged;
    }
  }
  std::unique_ptr<File> old_tags = files.open_read(tags_name);
  std::optional<std::string> kept = old_tags ? after_table(*old_tags) : std::nullopt;
  if (!kept) return "cannot read " + safe_text(tags_name) + because(files) + unchanged;
  File* new_tags = replacement.start(Part::tags);
  const std::string& tags_written = replacement.written_name(Part::tags);
  if (new_tags == nullptr) return "cannot create " + safe_text(tags_written) + because(files) + unchanged;
  const std::string bytes = tag_file(tagged, *kept, index);
  if (!new_tags->write(bytes.data(), bytes.size()) || !replacement.finish(Part::tags)) {
    return "cannot write " + safe_text(tags_written) + because(files) + unchanged;
  }
  return replacement.make_change();
}

}  // namespace mivo
