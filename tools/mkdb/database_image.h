// The bytes of a database's three files, and the limits their formats set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/generation_mark.h"
#include "db/records.h"
#include "mkdb/csv.h"

namespace mivo::mkdb {

constexpr std::size_t BLOCK_BYTES = RECORD_BYTES;  // the header and every record
static_assert(HEADER_BYTES == BLOCK_BYTES);
constexpr std::size_t NAMES_END = HEADER_MARK_OFFSET;  // the field lines end before the mark
constexpr std::size_t FIELDS_MAX = 16;

constexpr std::size_t TITLE_MAX = 64;

// Why rows cannot become a database: the text, and the line of the CSV text
// where the row at fault starts (0 when no one row is at fault).
struct Refusal {
  std::string text;  // empty when there is nothing to refuse
  int line = 0;
};

// The first reason the rows cannot become a database with this title line.
// The first row names the fields, every other row is one record.
Refusal check_table(const CsvTable& table, std::string_view title);

// The header block: the field count as two digits at byte 6, the title line
// from byte 15, one line per field of the letter 'C' and the name, NUL bytes,
// and the generation mark in the last bytes. The names and the title must
// have passed check_table.
std::string header_block(std::string_view title, const CsvRow& names, const GenerationMark& mark);
// A record block: each value followed by LF, then NUL bytes.
std::string record_block(const CsvRow& values);
// One index entry naming the record: the generation mark, NUL bytes up to
// byte 30, then the number, least significant byte first.
std::string index_entry(std::uint16_t record_number, const GenerationMark& mark);
// The tag file: byte k is 1 when index position k is tagged; the generation
// mark follows the 512 bytes of tags.
std::string tag_file(const std::vector<bool>& tagged, const GenerationMark& mark);

// A title line for the header made from any text: cut to at most TITLE_MAX
// bytes between characters, with line breaks and NUL bytes made blanks, so
// that it stays one line.
std::string title_line(std::string_view text);

}  // namespace mivo::mkdb
