// The numbers of a database's three files: where each part stands, how
// large it is, and how much the files can hold. The program's and the
// tools' readers and writers of the files take them from here.
//
// "<base>.db" is blocks of 1024 bytes: block 0 is the header, block n
// record n. The header holds the field count as two digits at byte 6 and
// the title line from byte 15; after the title's LF, one line per field, a
// letter and the field's name. A record holds its values one after
// another, each ended by an LF, then NUL bytes.
// "<base>.x" is entries of 32 bytes, one per index position, with the
// record number in the last two bytes, least significant byte first.
// "<base>.tg" is 512 bytes, byte k for index position k (byte 0 unused).
// The package writes a generation mark in bytes that reading a database
// never looks at: the header's last 24, the first 24 of every index entry,
// and the 24 after the tag table. After those 24 it writes the tag
// extension (db/tag_extension.h) when it tags a position beyond the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mivo {

// The header block.
constexpr std::size_t HEADER_BYTES = 1024;
constexpr std::size_t FIELD_COUNT_OFFSET = 6;  // two decimal digits
constexpr std::size_t TITLE_OFFSET = 15;       // the title line, ended by an LF
constexpr std::size_t TITLE_MAX = 64;          // the bytes of a title the package writes
constexpr std::size_t FIELDS_MAX = 16;

// The records.
constexpr std::size_t RECORD_BYTES = 1024;
static_assert(RECORD_BYTES == HEADER_BYTES, "the header is block 0 of the database file");
// Record numbers are 16-bit; record 0 is the header block.
constexpr std::size_t RECORDS_MAX = 65535;

// The index.
constexpr std::size_t INDEX_ENTRY_BYTES = 32;
// Where an index entry holds its record number, least significant byte first.
constexpr std::size_t INDEX_NUMBER_OFFSET = 30;

// The tag file.
constexpr std::size_t TAG_BYTES = 512;
// Index positions 1 to 511 have a byte in the tag table; its byte 0 is unused.
constexpr std::size_t TAG_POSITIONS = TAG_BYTES - 1;
// The byte the package writes for a tagged position (any non-zero byte tags).
constexpr char TAGGED = 1;
// With the extension, every index position a database can have.
constexpr std::size_t TAG_POSITIONS_MAX = RECORDS_MAX;

// The generation mark (db/generation_mark.h): the signature, then the
// generation number in decimal digits, in each of the three files.
constexpr std::string_view GENERATION_SIGNATURE = "MIVO-GEN";
constexpr std::size_t GENERATION_DIGITS = 16;
constexpr std::size_t GENERATION_MARK_BYTES = 24;
static_assert(GENERATION_SIGNATURE.size() + GENERATION_DIGITS == GENERATION_MARK_BYTES);
constexpr std::size_t HEADER_MARK_OFFSET = HEADER_BYTES - GENERATION_MARK_BYTES;  // after the field lines
constexpr std::size_t INDEX_MARK_OFFSET = 0;                                      // in every entry
constexpr std::size_t TAG_MARK_OFFSET = TAG_BYTES;                                // right after the tag table
static_assert(INDEX_MARK_OFFSET + GENERATION_MARK_BYTES <= INDEX_NUMBER_OFFSET,
              "the mark stays clear of the record number");
// The title and the field lines end before the header's mark.
constexpr std::size_t HEADER_NAMES_END = HEADER_MARK_OFFSET;

// The tag extension (db/tag_extension.h), after the tag file's mark: the
// signature, the count of index entries it was written for (4 bytes), its
// check (8 bytes), both least significant byte first, then one byte for each
// index position from TAG_BYTES to that count.
constexpr std::size_t TAG_EXTENSION_OFFSET = TAG_MARK_OFFSET + GENERATION_MARK_BYTES;
constexpr std::string_view TAG_EXTENSION_SIGNATURE = "MIVO-TGX";
constexpr std::size_t TAG_EXTENSION_ENTRIES_OFFSET = TAG_EXTENSION_OFFSET + 8;
constexpr std::size_t TAG_EXTENSION_CHECK_OFFSET = TAG_EXTENSION_ENTRIES_OFFSET + 4;
constexpr std::size_t TAG_EXTENSION_TAGS_OFFSET = TAG_EXTENSION_CHECK_OFFSET + 8;
static_assert(TAG_EXTENSION_SIGNATURE.size() == TAG_EXTENSION_ENTRIES_OFFSET - TAG_EXTENSION_OFFSET);
// The longest tag file the package writes: the extension for the most entries.
constexpr std::size_t TAG_FILE_BYTES_MAX = TAG_EXTENSION_TAGS_OFFSET + TAG_POSITIONS_MAX + 1 - TAG_BYTES;

// The record number of the index entry that starts there.
inline std::uint16_t index_record_number(const unsigned char* entry) {
  return static_cast<std::uint16_t>(entry[INDEX_NUMBER_OFFSET] | entry[INDEX_NUMBER_OFFSET + 1] << 8);
}

}  // namespace mivo
