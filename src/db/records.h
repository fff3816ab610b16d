// The index, the tag table and the reading of one record into field values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "db/catalogue.h"
#include "platform/files.h"

namespace mivo {

constexpr std::size_t RECORD_BYTES = 1024;
constexpr std::size_t INDEX_ENTRY_BYTES = 32;
constexpr std::size_t TAG_BYTES = 512;
// Record numbers are 16-bit; record 0 is the header block.
constexpr std::size_t RECORDS_MAX = 65535;
// Index positions 1 to 511 have a byte in the tag table; its byte 0 is unused.
constexpr std::size_t TAG_POSITIONS = TAG_BYTES - 1;
// The byte the package writes for a tagged position (any non-zero byte tags).
constexpr char TAGGED = 1;
// Where an index entry holds its record number, least significant byte first.
constexpr std::size_t INDEX_NUMBER_OFFSET = 30;

// The record number of the index entry that starts there.
inline std::uint16_t index_record_number(const unsigned char* entry) {
  return static_cast<std::uint16_t>(entry[INDEX_NUMBER_OFFSET] | entry[INDEX_NUMBER_OFFSET + 1] << 8);
}

// The index is read through a buffer of this many whole entries.
constexpr std::size_t INDEX_BUFFER_ENTRIES = 512;

struct IndexEntry {
  enum class Kind { entry, end, broken };
  Kind kind = Kind::end;
  int position = 0;                 // 1-based index position
  std::uint16_t record_number = 0;
};

class RecordAccess {
 public:
  // The database and index files stay open for the whole run.
  void attach(std::unique_ptr<File> database, std::unique_ptr<File> index);
  void close();
  // The open files, for a reader of their bytes in bulk; nullptr before
  // attach() and after close(). Reading them moves the positions that the
  // index walk and read_record() start from.
  File* database_file() { return database_.get(); }
  File* index_file() { return index_.get(); }

  // The tag table, to be filled with the first 512 bytes of the tag file.
  std::array<std::uint8_t, TAG_BYTES>& tags() { return tags_; }

  void rewind_index();
  // The next entry in file order; the end when the file has no byte left, a
  // broken entry when it ends inside an entry or a read of it fails.
  IndexEntry next_index_entry();
  // Positions beyond the tag table are not tagged.
  bool is_tagged(int position) const;
  // Reads and splits record n; false when it could not be read whole, and
  // for record 0, which is the header block and no record.
  bool read_record(std::uint16_t record_number, int field_count);
  // The value of field i in the record last read, its length measured once
  // when the record was read; empty for a field the record holds no value for.
  std::string_view field_value(int i) const {
    return {values_[static_cast<std::size_t>(i)], lengths_[static_cast<std::size_t>(i)]};
  }

 private:
  std::unique_ptr<File> database_;
  std::unique_ptr<File> index_;
  // Fills the index buffer, after what is left in it, until it holds a whole
  // entry or the file gives no more.
  void fill_index_buffer();
  // The walk's state for the first entry: an empty buffer, position 1.
  void start_walk();

  std::array<std::uint8_t, TAG_BYTES> tags_{};
  std::array<unsigned char, INDEX_BUFFER_ENTRIES * INDEX_ENTRY_BYTES> index_buffer_{};
  std::size_t index_start_ = 0;  // the first byte of the buffer not handed out yet
  std::size_t index_end_ = 0;    // the end of what the buffer holds
  bool index_failed_ = false;    // a read of the index failed since the last rewind
  std::array<char, RECORD_BYTES + 1> record_{};
  std::array<const char*, FIELDS_MAX> values_{};
  std::array<std::size_t, FIELDS_MAX> lengths_{};
  int next_position_ = 1;
};

}  // namespace mivo
