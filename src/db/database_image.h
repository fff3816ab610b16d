// The bytes of a database's three files as the package writes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/database_format.h"
#include "db/generation_mark.h"

namespace mivo {

// The bytes the title and the field lines take in the header block, from
// its start; they fit when they are at most HEADER_NAMES_END.
std::size_t header_bytes_needed(std::string_view title, std::span<const std::string> names);
// The bytes the values take in a record block, each with its LF; they fit
// when they are at most RECORD_BYTES.
std::size_t record_bytes_needed(std::span<const std::string_view> values);

// The header block: the field count as two digits at byte 6, the title line
// from byte 15, one line per field of the letter 'C' and the name, NUL bytes,
// and the generation mark in the last bytes. At most FIELDS_MAX names, which
// fit with the title (header_bytes_needed), hold no line break and no NUL,
// and a title that holds none either.
std::string header_block(std::string_view title, std::span<const std::string> names, const GenerationMark& mark);
// A record block: each value followed by LF, then NUL bytes. Values that fit
// (record_bytes_needed) and hold no line break and no NUL.
std::string record_block(std::span<const std::string> values);
// The same block laid out in `into`, for a writer of many records that
// makes no string for each.
void put_record_block(std::span<const std::string> values, std::span<char, RECORD_BYTES> into);
void put_record_block(std::span<const std::string_view> values, std::span<char, RECORD_BYTES> into);
// The values of the records, one record after another, as views: `fields`
// for each record, a record with fewer values given empty ones for the rest
// (and any past `fields` left out), so no value lands in another record.
std::vector<std::string_view> record_views(std::span<const std::vector<std::string>> records, std::size_t fields);
// One index entry naming the record: the generation mark, NUL bytes up to
// byte 30, then the number, least significant byte first.
std::string index_entry(std::uint16_t record_number, const GenerationMark& mark);
// The tag table, the first TAG_BYTES bytes of a tag file: byte k is TAGGED
// when index position k is tagged (element k of `tagged`), up to the last
// position the table holds.
std::string tag_table(const std::vector<bool>& tagged);
// Positions 1 to `last` tagged and no other, as `tagged` above.
std::vector<bool> tagged_up_to(std::size_t last);
// A tag file: the tag table, then `after_table` (the generation mark, or
// what stood in its place in the tag file this one replaces), then, when a
// position beyond the table is tagged, the extension that tags it
// (db/tag_extension.h), written with the index `index` that the file is
// written with; before the extension, `after_table` is filled up to the
// mark's 24 bytes with NUL bytes.
std::string tag_file(const std::vector<bool>& tagged, std::string_view after_table, std::string_view index);

// A title line for the header made from any text: cut to at most TITLE_MAX
// bytes between characters, with line breaks and NUL bytes made blanks, so
// that it stays one line.
std::string title_line(std::string_view text);

}  // namespace mivo
