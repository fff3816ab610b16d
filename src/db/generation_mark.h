// The generation mark: 24 bytes that one import writes into each of a
// database's three files, in bytes that reading a database never looks at,
// so that files of two different imports are not taken for one database.
//
// The mark is "MIVO-GEN" and the import's generation number in 16 decimal
// digits. The header carries it in its last 24 bytes (1000 to 1023, after
// the field lines), the index in bytes 0 to 23 of every entry (so that it
// moves with an entry that moves), and the tag file in bytes 512 to 535,
// right after the tag table (so that a tag file whose first 512 bytes are
// rewritten keeps it). A file that carries no mark (one written elsewhere)
// is taken as it is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/catalogue.h"
#include "db/records.h"
#include "platform/files.h"

namespace mivo {

constexpr std::string_view GENERATION_SIGNATURE = "MIVO-GEN";
constexpr std::size_t GENERATION_DIGITS = 16;
constexpr std::size_t GENERATION_MARK_BYTES = 24;
static_assert(GENERATION_SIGNATURE.size() + GENERATION_DIGITS == GENERATION_MARK_BYTES);

constexpr std::size_t HEADER_MARK_OFFSET = HEADER_BYTES - GENERATION_MARK_BYTES;
constexpr std::size_t INDEX_MARK_OFFSET = 0;
constexpr std::size_t TAG_MARK_OFFSET = TAG_BYTES;
static_assert(INDEX_MARK_OFFSET + GENERATION_MARK_BYTES <= 30, "the record number stays at byte 30 of an entry");

using GenerationMark = std::array<char, GENERATION_MARK_BYTES>;

// The mark of a generation number (below 10^16).
GenerationMark generation_mark(std::uint64_t generation);
// The mark the bytes begin with; nothing when they are fewer than a mark or
// do not begin with the signature.
std::optional<GenerationMark> read_mark(std::string_view bytes);
// The generation number a mark carries; 0 when its digits are not digits.
std::uint64_t generation_of(const GenerationMark& mark);

// The marks of a database's files; the index's is that of its first entry.
struct DatabaseMarks {
  std::optional<GenerationMark> header;
  std::optional<GenerationMark> index;
  std::optional<GenerationMark> tags;
};

// True when the files can belong together: no two of them carry marks that
// differ. A file without a mark was written by another program (a tag file
// or an index a user's script rewrote, a database made elsewhere) and is
// believed.
bool marks_agree(const DatabaseMarks& marks);

// The marks of the files "<base>.db", "<base>.x" and "<base>.tg" as far as
// they are regular files that can be read; never waits on anything else.
DatabaseMarks read_database_marks(Files& files, const std::string& base);

}  // namespace mivo
