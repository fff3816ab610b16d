// Checking rows against the file formats and laying out their bytes.
#include "mkdb/database_image.h"

#include "text/safe_text.h"
#include "text/text_cells.h"

namespace mivo::mkdb {
namespace {

constexpr std::size_t COUNT_OFFSET = 6;
constexpr std::size_t TITLE_OFFSET = 15;
// Bytes 0 to 5 and 8 to 14, which the program does not read.
constexpr std::string_view LEAD = "MIVO  ";
constexpr std::string_view FILLER = "0000000";
// With the values here, 6 bytes of lead, 2 digits and 7 of filler make 15; changing one piece
// without the offsets stops the build.
static_assert(LEAD.size() == COUNT_OFFSET && COUNT_OFFSET + 2 + FILLER.size() == TITLE_OFFSET,
              "the count's two digits at byte 6, the title from byte 15");

// What a text holds that no name or value may: a line break before all, or a NUL.
enum class Unfit { nothing, line_break, nul };
Unfit unfit_byte(std::string_view text) {
  // A NUL is only remembered while the scan goes on, because a line break further along takes
  // precedence; a line break ends the scan at once.
  Unfit found = Unfit::nothing;
  for (char c : text) {
    if (c == '\n' || c == '\r') return Unfit::line_break;
    if (c == '\0') found = Unfit::nul;
  }
  return found;
}

// A field name as messages show it.
std::string quoted(std::string_view name) { return "\"" + safe_text(name) + "\""; }

// "1 field", "2 fields".
std::string fields(std::size_t count) { return std::to_string(count) + (count == 1 ? " field" : " fields"); }

std::string check_names(const CsvRow& names, std::string_view title) {
  if (names.size() > FIELDS_MAX) {
    return "the first row names " + std::to_string(names.size()) + " fields; a database holds at most " +
           std::to_string(FIELDS_MAX);
  }
  // Counts the bytes header_block will write before the mark: the fixed start, the title and its
  // LF. A 5-byte title gives 15 + 5 + 1 = 21, and a 6-byte name then adds 8, making 29.
  std::size_t header = TITLE_OFFSET + title.size() + 1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    std::string which = "field " + std::to_string(i + 1);
    if (name.empty()) return which + " has no name in the first row";
    Unfit unfit = unfit_byte(name);
    if (unfit == Unfit::line_break) return "the name of " + which + " holds a line break";
    if (unfit == Unfit::nul) return "the name of " + which + " holds a NUL byte";
    // Names are compared byte for byte, so two that differ only in case are distinct. The limit
    // checked first keeps this to 120 comparisons at most.
    for (std::size_t j = 0; j < i; ++j) {
      if (names[j] == name) {
        return "fields " + std::to_string(j + 1) + " and " + std::to_string(i + 1) + " have the same name " +
               quoted(name);
      }
    }
    header += name.size() + 2;  // the leading letter and the LF
  }
  // A total equal to NAMES_END still fits, as the mark starts right there.
  if (header > NAMES_END) {
    return "the title and the field names need " + std::to_string(header) + " bytes in the header, which has room for " +
           std::to_string(NAMES_END);
  }
  return "";
}

std::string check_record(const CsvRow& names, const CsvRow& values, std::size_t record) {
  // The message is made only for a record at fault: every record of a large
  // file passes through here.
  const auto which = [&] { return "record " + std::to_string(record); };
  const auto field = [&](std::size_t i) { return which() + ", field " + quoted(names[i]); };
  // This has to come before the loop, whose messages look up names[i] for the value at i.
  if (values.size() != names.size()) {
    std::string problem =
        which() + " has " + fields(values.size()) + " where the first row names " + std::to_string(names.size());
    if (values.size() < names.size()) problem += "; --pad fills short rows with empty values";
    return problem;
  }
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    Unfit unfit = unfit_byte(values[i]);
    if (unfit == Unfit::line_break) return field(i) + ": the value holds a line break";
    if (unfit == Unfit::nul) return field(i) + ": the value holds a NUL byte";
    // An empty value still costs its LF: "ab" and "" need 3 + 1 = 4 bytes.
    bytes += values[i].size() + 1;
  }
  if (bytes > BLOCK_BYTES) {
    return which() + " needs " + std::to_string(bytes) + " bytes (each value and its line end); a record holds " +
           std::to_string(BLOCK_BYTES);
  }
  return "";
}

}  // namespace

// Problems are looked for in a fixed order: names, number of records, then each record from the
// first. Row 0 holds the names, so a row's index is also its record number.
Refusal check_table(const CsvTable& table, std::string_view title) {
  if (table.rows.empty()) return {"the file is empty; its first row must name the fields"};
  const CsvRow& names = table.rows.front();
  std::string problem = check_names(names, title);
  if (!problem.empty()) return {problem, table.row_lines.front()};
  std::size_t records = table.rows.size() - 1;
  if (records > RECORDS_MAX) {
    // No single row is at fault here, so the line stays 0.
    return {std::to_string(records) + " records; a database holds at most " + std::to_string(RECORDS_MAX)};
  }
  for (std::size_t r = 1; r < table.rows.size(); ++r) {
    problem = check_record(names, table.rows[r], r);
    if (!problem.empty()) return {problem, table.row_lines[r]};
  }
  return {};
}

std::string header_block(std::string_view title, const CsvRow& names, const GenerationMark& mark) {
  std::string block(LEAD);
  // Two digits hold a count up to 99, well above FIELDS_MAX; 12 names give '1' and '2'.
  block += static_cast<char>('0' + names.size() / 10 % 10);
  block += static_cast<char>('0' + names.size() % 10);
  block += FILLER;
  block += title;
  block += '\n';
  for (const std::string& name : names) block += "C" + name + "\n";
  // The resize pads a short block but would also cut a long one without notice, losing field
  // names, which is why check_names measures the same bytes beforehand.
  block.resize(HEADER_MARK_OFFSET, '\0');
  block.append(mark.data(), mark.size());
  return block;
}

std::string record_block(const CsvRow& values) {
  std::string block;
  for (const std::string& value : values) block += value + "\n";
  // Values that fill the block exactly leave no NUL after the last LF; longer ones would be cut
  // here, so check_record must have passed them.
  block.resize(BLOCK_BYTES, '\0');
  return block;
}

std::string index_entry(std::uint16_t record_number, const GenerationMark& mark) {
  std::string entry(INDEX_ENTRY_BYTES, '\0');
  entry.replace(INDEX_MARK_OFFSET, mark.size(), mark.data(), mark.size());
  // Record 300 is 0x012C, stored as 0x2C and then 0x01.
  entry[INDEX_NUMBER_OFFSET] = static_cast<char>(record_number & 0xFF);
  entry[INDEX_NUMBER_OFFSET + 1] = static_cast<char>(record_number >> 8);
  return entry;
}

std::string tag_file(const std::vector<bool>& tagged, const GenerationMark& mark) {
  std::string bytes(TAG_BYTES, '\0');
  // Positions count from 1, so tagged[0] is ignored and byte 0 stays NUL. Positions from TAG_BYTES
  // on have no byte and are dropped; those past the end of a shorter vector stay untagged.
  for (std::size_t k = 1; k < tagged.size() && k < TAG_BYTES; ++k) {
    if (tagged[k]) bytes[k] = TAGGED;
  }
  bytes.append(mark.data(), mark.size());
  return bytes;
}

std::string title_line(std::string_view text) {
  // Cut between characters, never inside one or between a letter and its marks.
  std::string title(text.size() <= TITLE_MAX ? text : text.substr(0, cell_start(text, TITLE_MAX)));
  // Each byte is replaced by one blank, so the length settled by the cut does not change; CR LF
  // becomes two blanks. A line break left in would end the title early in the header, and the rest
  // would stand where the field lines begin.
  for (char& c : title) {
    if (c == '\n' || c == '\r' || c == '\0') c = ' ';
  }
  return title;
}

}  // namespace mivo::mkdb
