// Laying out the new index, and putting it and the new tags in place as one change.
#include "db/new_index_and_tags.h"

#include <array>
#include <memory>
#include <vector>

#include "db/database_files.h"
#include "db/database_replacement.h"
#include "db/failure_reason.h"
#include "text/safe_text.h"

namespace mivo {
namespace {

std::string cannot(std::string_view what, const std::string& name, const Outcome& failure) {
  return "cannot " + std::string(what) + " " + safe_text(name) + because(failure);
}

// Copies what the file `from_name` holds after its first `skip` bytes into
// the file `to_name`; a file that ends within them has nothing to copy. A
// failure says which file failed: "cannot read ..." or "cannot write ...".
Outcome copy_after(File& from, const std::string& from_name, std::size_t skip, File& to,
                   const std::string& to_name) {
  std::vector<char> buffer(64 * 1024);
  std::size_t skipped = 0;
  for (;;) {
    Result<std::size_t> n = from.read(buffer.data(), skipped < skip ? skip - skipped : buffer.size());
    if (!n) return Outcome::failed(cannot("read", from_name, n.outcome()));
    if (*n == 0) return {};
    if (skipped < skip) {
      skipped += *n;
    } else if (Outcome written = to.write(buffer.data(), *n); !written) {
      return Outcome::failed(cannot("write", to_name, written));
    }
  }
}

}  // namespace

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

Outcome write_index_and_tags(Files& files, const std::string& base, const DatabaseLock& held,
                             const std::string& index, const std::string& tags) {
  using Part = DatabaseReplacement::Part;
  const std::string tags_name = database_files(base).tags;
  const std::string unchanged = "; the database is as it was";
  DatabaseReplacement replacement(files, base, held);

  Result<File*> new_index = replacement.start(Part::index);
  const std::string& index_written = replacement.written_name(Part::index);
  if (!new_index) return Outcome::failed(cannot("create", index_written, new_index.outcome()) + unchanged);
  Outcome index_done = (*new_index)->write(index.data(), index.size());
  if (index_done) index_done = replacement.finish(Part::index);
  if (!index_done) return Outcome::failed(cannot("write", index_written, index_done) + unchanged);
  Opened old_tags = files.open_read(tags_name);
  if (!old_tags) return Outcome::failed(cannot("read", tags_name, old_tags.outcome()) + unchanged);
  Result<File*> new_tags = replacement.start(Part::tags);
  const std::string& tags_written = replacement.written_name(Part::tags);
  if (!new_tags) return Outcome::failed(cannot("create", tags_written, new_tags.outcome()) + unchanged);
  // A read of the old file that fails is no end of it: the bytes after its
  // table (the generation mark among them) would be lost.
  if (Outcome table = (*new_tags)->write(tags.data(), tags.size()); !table) {
    return Outcome::failed(cannot("write", tags_written, table) + unchanged);
  }
  if (Outcome tail = copy_after(**old_tags, tags_name, TAG_BYTES, **new_tags, tags_written); !tail) {
    return Outcome::failed(std::string(tail.message()) + unchanged);
  }
  if (Outcome finished = replacement.finish(Part::tags); !finished) {
    return Outcome::failed(cannot("write", tags_written, finished) + unchanged);
  }
  return replacement.make_change();
}

}  // namespace mivo
