// The index, the tag table and the reading of one record into field values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "db/database_format.h"
#include "db/tag_extension.h"
#include "platform/files.h"

namespace mivo {

// Splits a record block into the values of its first values.size() fields:
// each value ends at an LF, a NUL byte inside it ends it early, and a field
// the block holds no LF-ended value for is empty. The values view the block.
void split_record(std::string_view block, std::span<std::string_view> values);

// The index is read through a buffer of this many whole entries.
constexpr std::size_t INDEX_BUFFER_ENTRIES = 512;
// Records that follow each other in the database file are read this many at a time.
constexpr std::size_t READ_AHEAD_BLOCKS = 64;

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
  // The tags of the positions from TAG_BYTES on, byte k for position
  // TAG_BYTES + k, and what the tag file's extension came to
  // (db/tag_extension.h): with `used`, they are its tags; else there are
  // none. attach() sets none.
  void set_tag_extension(TagExtension state, std::vector<std::uint8_t> tags = {});
  TagExtension tag_extension() const { return tag_extension_; }

  void rewind_index();
  // The next entry in file order; the end when the file has no byte left, a
  // broken entry when it ends inside an entry or a read of it fails.
  IndexEntry next_index_entry();
  // Positions beyond the tag table are tagged only by the extension's tags.
  bool is_tagged(int position) const;
  // Reads and splits record n; false when it could not be read whole, and
  // for record 0, which is the header block and no record. Records asked
  // for in the file's order, one after the next, are read READ_AHEAD_BLOCKS
  // at a time; any other is read alone. What was read ahead is not used
  // after the next rewind_index(), so every walk reads the file anew.
  bool read_record(std::uint16_t record_number, int field_count);
  // The value of field i in the record last read, split when it was read;
  // empty for a field the record holds no value for.
  std::string_view field_value(int i) const { return values_[static_cast<std::size_t>(i)]; }

 private:
  std::unique_ptr<File> database_;
  std::unique_ptr<File> index_;
  // Fills the index buffer, after what is left in it, until it holds a whole
  // entry or the file gives no more.
  void fill_index_buffer();
  // The walk's state for the first entry: an empty buffer, position 1.
  void start_walk();

  std::array<std::uint8_t, TAG_BYTES> tags_{};
  std::vector<std::uint8_t> extended_tags_;
  TagExtension tag_extension_ = TagExtension::none;
  std::array<unsigned char, INDEX_BUFFER_ENTRIES * INDEX_ENTRY_BYTES> index_buffer_{};
  std::size_t index_start_ = 0;  // the first byte of the buffer not handed out yet
  std::size_t index_end_ = 0;    // the end of what the buffer holds
  bool index_failed_ = false;    // a read of the index failed since the last rewind
  // Forgets the blocks read ahead.
  void drop_blocks();

  // Blocks of the database file: those of records first_ to first_ + held_ - 1.
  std::vector<char> blocks_;
  std::uint32_t first_ = 0;
  std::size_t held_ = 0;
  std::uint32_t last_read_ = 0;  // the record read last, 0 for none
  std::array<std::string_view, FIELDS_MAX> values_{};
  std::size_t values_set_ = 0;  // the first values_ that may not be empty
  int next_position_ = 1;
};

}  // namespace mivo
