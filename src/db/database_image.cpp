// Laying out the bytes of a database's files.
#include "db/database_image.h"

#include <algorithm>
#include <cstring>

#include "db/tag_extension.h"
#include "text/text_cells.h"

namespace mivo {
namespace {

// Bytes 0 to 5 and 8 to 14, which the program does not read.
constexpr std::string_view LEAD = "MIVO  ";
constexpr std::string_view FILLER = "0000000";
static_assert(LEAD.size() == FIELD_COUNT_OFFSET && FIELD_COUNT_OFFSET + 2 + FILLER.size() == TITLE_OFFSET,
              "the count's two digits at byte 6, the title from byte 15");

}  // namespace

std::size_t header_bytes_needed(std::string_view title, std::span<const std::string> names) {
  // The 1 is the title's LF. A 5-byte title with the names "A" and "BC" needs 15 + 5 + 1 + 3 + 4 =
  // 28 bytes.
  std::size_t bytes = TITLE_OFFSET + title.size() + 1;
  for (const std::string& name : names) bytes += name.size() + 2;  // the leading letter and the LF
  return bytes;
}

std::size_t record_bytes_needed(std::span<const std::string_view> values) {
  std::size_t bytes = 0;
  for (std::string_view value : values) bytes += value.size() + 1;
  return bytes;
}

// The views point into the strings of `records`, which must outlive them unchanged. With 3 fields,
// a record of 2 values gets one empty view, so the next record still starts at a multiple of 3.
std::vector<std::string_view> record_views(std::span<const std::vector<std::string>> records, std::size_t fields) {
  std::vector<std::string_view> views;
  views.reserve(records.size() * fields);
  for (const std::vector<std::string>& values : records) {
    const std::size_t given = std::min(values.size(), fields);
    views.insert(views.end(), values.begin(), values.begin() + static_cast<std::ptrdiff_t>(given));
    views.insert(views.end(), fields - given, std::string_view());
  }
  return views;
}

std::string header_block(std::string_view title, std::span<const std::string> names, const GenerationMark& mark) {
  std::string block(LEAD);
  // Tens, then units: 12 names give '1' and '2', 7 names give '0' and '7'.
  block += static_cast<char>('0' + names.size() / 10 % 10);
  block += static_cast<char>('0' + names.size() % 10);
  block += FILLER;
  block += title;
  block += '\n';
  for (const std::string& name : names) block += "C" + name + "\n";
  // This pads or cuts to exactly 1000 bytes, so the mark ends the block at byte 1024; names
  // running past that point would be lost without a failure.
  block.resize(HEADER_MARK_OFFSET, '\0');
  block.append(mark.data(), mark.size());
  return block;
}

std::string record_block(std::span<const std::string> values) {
  std::string block(RECORD_BYTES, '\0');
  put_record_block(values, std::span<char, RECORD_BYTES>(block.data(), RECORD_BYTES));
  return block;
}

void put_record_block(std::span<const std::string> values, std::span<char, RECORD_BYTES> into) {
  const std::vector<std::string_view> views(values.begin(), values.end());
  put_record_block(std::span<const std::string_view>(views), into);
}

void put_record_block(std::span<const std::string_view> values, std::span<char, RECORD_BYTES> into) {
  // Values that do not fit are cut at the block's end, as ever.
  std::size_t at = 0;
  for (std::string_view value : values) {
    // `at` never passes RECORD_BYTES, so the subtraction cannot wrap. A first value of 1024 bytes
    // fills the block: it gets no LF, and n is 0 for the values after it.
    const std::size_t n = std::min(value.size(), RECORD_BYTES - at);
    // An empty view (a value --pad made) may have no bytes to point at.
    if (n > 0) std::memcpy(into.data() + at, value.data(), n);
    at += n;
    if (at < RECORD_BYTES) into[at++] = '\n';
  }
  // DatabaseAppend passes the same block for record after record, so the rest must be cleared or
  // the tail of a longer earlier record would show through.
  std::memset(into.data() + at, 0, RECORD_BYTES - at);
}

std::string index_entry(std::uint16_t record_number, const GenerationMark& mark) {
  std::string entry(INDEX_ENTRY_BYTES, '\0');
  entry.replace(INDEX_MARK_OFFSET, mark.size(), mark.data(), mark.size());
  // Record 300 is 0x012C: byte 30 gets 0x2C and byte 31 gets 0x01, the order index_record_number
  // reads.
  entry[INDEX_NUMBER_OFFSET] = static_cast<char>(record_number & 0xFF);
  entry[INDEX_NUMBER_OFFSET + 1] = static_cast<char>(record_number >> 8);
  return entry;
}

std::string tag_table(const std::vector<bool>& tagged) {
  std::string bytes(TAG_BYTES, '\0');
  for (std::size_t k = 1; k < tagged.size() && k < TAG_BYTES; ++k) {
    if (tagged[k]) bytes[k] = TAGGED;
  }
  return bytes;
}

std::vector<bool> tagged_up_to(std::size_t last) {
  // One element more than `last`, for the unused position 0; it also keeps the next line valid
  // when `last` is 0.
  std::vector<bool> tagged(last + 1, true);
  tagged[0] = false;
  return tagged;
}

std::string tag_file(const std::vector<bool>& tagged, std::string_view after_table, std::string_view index) {
  std::string bytes = tag_table(tagged);
  // Made while `bytes` is still the bare table, before the mark joins it, as
  // DatabaseAppend::new_tag_file does too.
  const std::string extension = tag_extension(tagged, bytes, index);
  bytes += after_table.substr(0, GENERATION_MARK_BYTES);
  if (!extension.empty()) {
    // The extension has to start at byte 536: an `after_table` of 10 bytes ends at 522, and 14 NUL
    // bytes fill the gap.
    bytes.resize(TAG_EXTENSION_OFFSET, '\0');
    bytes += extension;
  }
  return bytes;
}

std::string title_line(std::string_view text) {
  // Cut between characters, never inside one or between a letter and its marks.
  std::string title(text.size() <= TITLE_MAX ? text : text.substr(0, cell_start(text, TITLE_MAX)));
  // Each replacement is one byte for one, so the length stays within the cut made above.
  for (char& c : title) {
    if (c == '\n' || c == '\r' || c == '\0') c = ' ';
  }
  return title;
}

}  // namespace mivo
