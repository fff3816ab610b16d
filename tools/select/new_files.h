// The new index and tag file, and writing them beside the old ones and renaming them into place together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "db/database_lock.h"
#include "db/records.h"
#include "platform/files.h"
#include "select/database_bytes.h"

namespace mivo::select {

// The chosen entries in their order, then every other entry in its old
// order; each entry is moved whole, all 32 bytes.
std::string reordered_index(const IndexImage& index, std::span<const std::uint32_t> order);

// The first TAG_BYTES bytes of a tag file that tags positions 1 to `tagged`
// and no other.
std::string tag_head(std::size_t tagged);

// Writes base.x as `index`, and base.tg as `tags` followed by every byte of
// the old tag file after its first TAG_BYTES, and puts them in place as one
// change (db/database_replacement.h); the database lock is held exclusively
// and the database mended. "" on success, else what failed and what it
// left: unless the message says otherwise, the database is as it was.
std::string write_index_and_tags(Files& files, const std::string& base, const DatabaseLock& held,
                                 const std::string& index, const std::string& tags);

}  // namespace mivo::select
