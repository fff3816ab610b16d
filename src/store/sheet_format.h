// The lines of the sheets file: writing a sheet's block and reading its lines back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/line_reader.h"
#include "sheet/sheet.h"

namespace mivo {

constexpr char MARKER_BYTE = '\x01';

// The longest line a sheets file may hold: far beyond any field line the
// editor can make (a literal as wide as a sheet), yet a bound on what one
// line of a damaged or hostile file can cost in memory. A longer line makes
// the file unreadable from there on.
constexpr std::size_t SHEETS_FILE_LINE_LIMIT = 64 * 1024 * 1024;
// How every reader of the sheets file takes its lines: a last line without a
// line end, as an editor may leave it, is a line like the others.
constexpr LineRules SHEETS_FILE_LINES{.max_length = SHEETS_FILE_LINE_LIMIT, .unended_last_line = true};

// Lines here are as the line reader gives them: without the LF, a CR kept.
bool is_marker_line(std::string_view line);
// The sheet name of a marker line: the bytes after the marker byte, without a CR at the end.
std::string_view marker_name(std::string_view line);
// True when a marker line written with the name reads back as the same name:
// a name that ends in CR would lose it.
bool name_reads_back(std::string_view name);

// The block of a sheet stored under the name: the marker line, the settings
// line, then one line per field of sheet lines 0 to 59, each line's list
// front first. Every line ends in LF. A computed value is written as a
// literal of its length with stand_in_text(): what a reader of the sheets
// file alone loads and prints in its place; the layout file says what it is.
std::string sheet_block_text(std::string_view name, const Sheet& sheet);
// The literal a computed value is stored as: its words in the layout file
// ("sum balance group 1"), cut or filled with blanks to its length in cells.
std::string stand_in_text(const SheetField& field);

// The values of one field line; the text refers into the line read.
struct StoredField {
  std::int16_t column = 0;
  std::int16_t line = 0;
  std::int16_t kind = 0;
  std::int16_t length = 0;
  std::int16_t flags = 0;
  std::string_view text;
};

// "indent width spacing page_size repeat_records"; nothing when fewer than
// five numbers can be read.
std::optional<SheetSettings> parse_settings_line(std::string_view line);
// "column line kind length flags [text]"; the text runs up to the last "]"
// of the line. Nothing when the five numbers, the " [" or a "]" are missing.
std::optional<StoredField> parse_field_line(std::string_view line);

}  // namespace mivo
