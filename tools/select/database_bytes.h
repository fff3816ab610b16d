// The bytes of a database's files as mivo_select reads them: the index whole, the records block by block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/records.h"
#include "platform/files.h"

namespace mivo::select {

// The index file's bytes: entries of 32 bytes, the record number in the last two.
class IndexImage {
 public:
  explicit IndexImage(std::string bytes) : bytes_(std::move(bytes)) {}
  // False when the file ends inside an entry.
  bool whole() const { return bytes_.size() % INDEX_ENTRY_BYTES == 0; }
  std::size_t entries() const { return bytes_.size() / INDEX_ENTRY_BYTES; }
  // Entry p, counting from 0, as its 32 bytes.
  std::string_view entry(std::size_t p) const {
    return std::string_view(bytes_).substr(p * INDEX_ENTRY_BYTES, INDEX_ENTRY_BYTES);
  }
  // The record number entry p names: least significant byte first.
  std::uint16_t record_number(std::size_t p) const {
    return index_record_number(reinterpret_cast<const unsigned char*>(bytes_.data() + p * INDEX_ENTRY_BYTES));
  }

 private:
  std::string bytes_;
};

// Reads the database file's records for a caller that asks for them in
// rising order of record number: each read fetches up to BLOCKS_PER_READ
// blocks from the one asked for, so a run of records costs one read per
// BLOCKS_PER_READ, and a longer gap between two records is skipped unread.
class RecordBlocks {
 public:
  explicit RecordBlocks(File& database);
  // The 1024 bytes of record n, or nothing when the file does not hold them
  // whole.
  std::optional<std::string_view> block(std::uint16_t n);

  static constexpr std::size_t BLOCKS_PER_READ = 256;

 private:
  File& database_;
  std::vector<char> buffer_;
  std::uint32_t first_ = 0;     // the record number of the buffer's first block
  std::size_t held_ = 0;        // the whole blocks the buffer holds
  std::uint32_t position_ = UINT32_MAX;  // where the file stands, in bytes; not known before the first read
};

// Splits a record block into the values of its first values.size() fields as
// mivo_rg reads them: each value ends at an LF, a NUL byte inside it ends it
// early, and a field the block holds no LF-ended value for is empty.
void split_record(std::string_view block, std::span<std::string_view> values);

}  // namespace mivo::select
