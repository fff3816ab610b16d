// Laying out the new index and tags, and putting them in place through FileReplacement.
#include "select/new_files.h"

#include <array>
#include <memory>
#include <vector>

#include "db/database_files.h"
#include "platform/file_replacement.h"

namespace mivo::select {
namespace {

// Copies what the file holds after its first `skip` bytes; false when a read or a write failed.
bool copy_after(File& from, std::size_t skip, File& to) {
  std::vector<char> skipped(skip);
  if (read_fully(from, skipped.data(), skip) < skip) return true;  // nothing follows
  return copy_to_end(from, to);
}

}  // namespace

// Positions in order must be below entries() and differ from one another; a repeated one would be
// appended twice. With entries A B C D and the order 2, 0 the result is C A B D.
std::string reordered_index(const IndexImage& index, std::span<const std::uint32_t> order) {
  std::string bytes;
  bytes.reserve(index.entries() * INDEX_ENTRY_BYTES);
  std::vector<bool> moved(index.entries(), false);
  for (std::uint32_t p : order) {
    bytes += index.entry(p);
    moved[p] = true;
  }
  for (std::size_t p = 0; p < index.entries(); ++p) {
    if (!moved[p]) bytes += index.entry(p);
  }
  return bytes;
}

std::string tag_head(std::size_t tagged) {
  std::string bytes(TAG_BYTES, '\0');
  // Position p has byte p, so byte 0 stays zero; tagged = 3 sets bytes 1 to 3, and a count above
  // TAG_POSITIONS is cut there.
  for (std::size_t p = 1; p <= tagged && p <= TAG_POSITIONS; ++p) bytes[p] = TAGGED;
  return bytes;
}

std::string write_index_and_tags(Files& files, const std::string& base, const std::string& index,
                                 const std::string& tags) {
  const DatabaseFiles names = database_files(base);
  const std::string& index_name = names.index;
  const std::string& tags_name = names.tags;
  FileReplacement new_index(files, index_name);
  FileReplacement new_tags(files, tags_name);
  const std::string unchanged = "; the database is as it was";

  for (FileReplacement* f : {&new_index, &new_tags}) {
    if (!f->open()) return "cannot create " + f->temporary() + unchanged;
  }
  if (!new_index.file().write(index.data(), index.size()) || !new_index.finish()) {
    return "cannot write " + new_index.temporary() + unchanged;
  }
  // The old tag file must be read before the renames, as the new one takes its name.
  std::unique_ptr<File> old_tags = files.open_read(tags_name);
  if (!old_tags) return "cannot read " + tags_name + unchanged;
  if (!new_tags.file().write(tags.data(), tags.size()) || !copy_after(*old_tags, TAG_BYTES, new_tags.file()) ||
      !new_tags.finish()) {
    return "cannot write " + new_tags.temporary() + unchanged;
  }

  // Both new files are complete by now, so what can still fail is renaming and syncing. placed()
  // tells whether the rename was done; the returned value is kept for the sync.
  bool synced = new_index.put_in_place();
  if (!new_index.placed()) return "cannot rename " + new_index.temporary() + " to " + index_name + unchanged;
  // The call stands left of && so that it runs even when the first sync failed.
  synced = new_tags.put_in_place() && synced;
  if (!new_tags.placed()) {
    // The index is already replaced, so this message cannot promise that the database is
    // unchanged.
    return "cannot rename " + new_tags.temporary() + " to " + tags_name + "; " + index_name +
           " is in the new order but the tags are those of the old one";
  }
  if (!synced) {
    return "the new " + index_name + " and " + tags_name +
           " are in place, but their folder could not be synced to the disk";
  }
  return "";
}

}  // namespace mivo::select
