// The bytes of a database's files read in bulk: the index whole, the records many blocks at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/database_format.h"
#include "platform/files.h"

namespace mivo {

// The index file's bytes: entries of 32 bytes, the record number in the last two.
// They are held as read, or viewed where the file is (File::view).
class IndexImage {
 public:
  explicit IndexImage(std::string bytes) : bytes_(std::move(bytes)), all_(bytes_) {}
  explicit IndexImage(std::unique_ptr<FileView> view) : view_(std::move(view)), all_(view_->bytes()) {}
  IndexImage(IndexImage&& other) noexcept { *this = std::move(other); }
  IndexImage& operator=(IndexImage&& other) noexcept {
    bytes_ = std::move(other.bytes_);
    view_ = std::move(other.view_);
    all_ = view_ ? view_->bytes() : std::string_view(bytes_);
    other.all_ = {};
    return *this;
  }
  // False when the file ends inside an entry.
  bool whole() const { return all_.size() % INDEX_ENTRY_BYTES == 0; }
  std::size_t entries() const { return all_.size() / INDEX_ENTRY_BYTES; }
  // Every entry's bytes, in the file's order.
  std::string_view bytes() const { return all_; }
  // Entry p, counting from 0, as its 32 bytes.
  std::string_view entry(std::size_t p) const { return all_.substr(p * INDEX_ENTRY_BYTES, INDEX_ENTRY_BYTES); }
  // The record number entry p names: least significant byte first.
  std::uint16_t record_number(std::size_t p) const {
    return index_record_number(reinterpret_cast<const unsigned char*>(all_.data() + p * INDEX_ENTRY_BYTES));
  }

 private:
  std::string bytes_;
  std::unique_ptr<FileView> view_;
  std::string_view all_;  // the bytes, in bytes_ or in the view
};

// Reads the database file's records. Where the file can be viewed in memory
// (File::view), a record is its bytes in the view, and only the pages of
// the records asked for are ever read; block() may then be called from
// several threads at once (concurrent()). Otherwise the caller asks for
// them in rising order of record number: each read fetches up to
// BLOCKS_PER_READ blocks from the one asked for, so a run of records costs
// one read per BLOCKS_PER_READ, and a longer gap between two records is
// skipped unread.
class RecordBlocks {
 public:
  explicit RecordBlocks(File& database);
  // The 1024 bytes of record n, or nothing when the file does not hold them
  // whole.
  std::optional<std::string_view> block(std::uint16_t n);
  // True when block() reads nothing and changes nothing, so that threads
  // may share it.
  bool concurrent() const { return view_ != nullptr; }

  static constexpr std::size_t BLOCKS_PER_READ = 256;

 private:
  File& database_;
  std::unique_ptr<FileView> view_;
  std::vector<char> buffer_;
  std::uint32_t first_ = 0;     // the record number of the buffer's first block
  std::size_t held_ = 0;        // the whole blocks the buffer holds
  std::uint32_t position_ = UINT32_MAX;  // where the file stands, in bytes; not known before the first read
};

}  // namespace mivo
