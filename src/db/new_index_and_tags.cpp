// Laying out the new index, and putting it and the new tags in place as one change.
#include "db/new_index_and_tags.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "db/database_files.h"
#include "db/database_replacement.h"
#include "db/failure_reason.h"
#include "text/safe_text.h"

namespace mivo {
namespace {

enum class Copy { done, read_failed, write_failed };

// Copies what the file holds after its first `skip` bytes; a file that ends
// within them has nothing to copy.
Copy copy_after(File& from, std::size_t skip, File& to) {
  std::vector<char> buffer(64 * 1024);
  std::size_t skipped = 0;
  for (;;) {
    long n = from.read(buffer.data(), skipped < skip ? skip - skipped : buffer.size());
    if (n < 0) return Copy::read_failed;
    if (n == 0) return Copy::done;
    if (skipped < skip) {
      skipped += static_cast<std::size_t>(n);
    } else if (!to.write(buffer.data(), static_cast<std::size_t>(n))) {
      return Copy::write_failed;
    }
  }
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
                                 const std::string& index, const std::string& tags) {
  using Part = DatabaseReplacement::Part;
  const std::string tags_name = database_files(base).tags;
  const std::string unchanged = "; the database is as it was";
  DatabaseReplacement replacement(files, base, held);

  File* new_index = replacement.start(Part::index);
  const std::string& index_written = replacement.written_name(Part::index);
  if (new_index == nullptr) return "cannot create " + safe_text(index_written) + because(files) + unchanged;
  if (!new_index->write(index.data(), index.size()) || !replacement.finish(Part::index)) {
    return "cannot write " + safe_text(index_written) + because(files) + unchanged;
  }
  std::unique_ptr<File> old_tags = files.open_read(tags_name);
  if (!old_tags) return "cannot read " + safe_text(tags_name) + because(files) + unchanged;
  File* new_tags = replacement.start(Part::tags);
  const std::string& tags_written = replacement.written_name(Part::tags);
  if (new_tags == nullptr) return "cannot create " + safe_text(tags_written) + because(files) + unchanged;
  // A read of the old file that fails is no end of it: the bytes after its
  // table (the generation mark among them) would be lost.
  const Copy tail = new_tags->write(tags.data(), tags.size()) ? copy_after(*old_tags, TAG_BYTES, *new_tags)
                                                               : Copy::write_failed;
  if (tail == Copy::read_failed) return "cannot read " + safe_text(tags_name) + because(files) + unchanged;
  if (tail == Copy::write_failed || !replacement.finish(Part::tags)) {
    return "cannot write " + safe_text(tags_written) + because(files) + unchanged;
  }
  return replacement.make_change();
}

}  // namespace mivo
