// The new index and tag file, and writing them beside the old ones and renaming them into place together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "db/database_bytes.h"
#include "db/database_format.h"
#include "db/database_lock.h"
#include "platform/files.h"

namespace mivo {

// The chosen entries in their order, then every other entry in its old
// order; each entry is moved whole, all 32 bytes.
std::string reordered_index(const IndexImage& index, std::span<const std::uint32_t> order);

// Writes base.x as `index`, and base.tg with the positions `tagged` tags
// (element k: position k; db/database_image.h's tag_file), keeping the 24
// bytes of the old tag file after its table, the generation mark's place,
// as they are; an extension of the old file, written for its index, is not
// kept. It puts them in place as one change (db/database_replacement.h);
// the database lock is held exclusively and the database mended. Done, or
// the failure, whose message says what failed and what it left: unless it
// says otherwise, the database is as it was.
// With IndexFile::holds_it, base.x already holds `index` byte for byte, and
// stays as it is: only the tag file is replaced, a 2 MiB write and its sync
// saved when a selection leaves the order as it was.
enum class IndexFile { replaced, holds_it };
Outcome write_index_and_tags(Files& files, const std::string& base, const DatabaseLock& held,
                             const std::string& index, const std::vector<bool>& tagged,
                             IndexFile index_file = IndexFile::replaced);

}  // namespace mivo
