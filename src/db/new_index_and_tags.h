// The new index and tag file, and writing them beside the old ones and renaming them into place together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "db/database_bytes.h"
#include "db/database_format.h"
#include "db/database_lock.h"
#include "platform/files.h"

namespace mivo {

// The chosen entries in their order, then every other entry in its old
// order; each entry is moved whole, all 32 bytes.
std::string reordered_index(const IndexImage& index, std::span<const std::uint32_t> order);

// Writes base.x as `index`, and base.tg as `tags` (a tag table,
// db/database_image.h) followed by every byte of the old tag file after its
// first TAG_BYTES, such as the generation mark, and puts them in place as one
// change (db/database_replacement.h); the database lock is held exclusively
// and the database mended. Done, or the failure, whose message says what
// failed and what it left: unless it says otherwise, the database is as it
// was.
Outcome write_index_and_tags(Files& files, const std::string& base, const DatabaseLock& held,
                             const std::string& index, const std::string& tags);

}  // namespace mivo
