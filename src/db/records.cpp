// Walking the index through its buffer, and reading and splitting records.
#include "db/records.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace mivo {

void RecordAccess::attach(std::unique_ptr<File> database, std::unique_ptr<File> index) {
  database_ = std::move(database);
  index_ = std::move(index);
  start_walk();
  drop_blocks();
  values_.fill("");
  values_set_ = 0;
  set_tag_extension(TagExtension::none);
}

void RecordAccess::set_tag_extension(TagExtension state, std::vector<std::uint8_t> tags) {
  tag_extension_ = state;
  extended_tags_ = state == TagExtension::used ? std::move(tags) : std::vector<std::uint8_t>();
}

void RecordAccess::close() {
  if (database_) database_->close();
  if (index_) index_->close();
  database_.reset();
  index_.reset();
}

void RecordAccess::rewind_index() {
  if (index_) index_->seek(0);
  start_walk();
  drop_blocks();
}

void RecordAccess::drop_blocks() {
  first_ = 0;
  held_ = 0;
  last_read_ = 0;
}

void RecordAccess::start_walk() {
  index_start_ = 0;
  index_end_ = 0;
  index_failed_ = false;
  next_position_ = 1;
}

void RecordAccess::fill_index_buffer() {
  // What is left is less than an entry; it moves to the front.
  std::size_t left = index_end_ - index_start_;
  std::memmove(index_buffer_.data(), index_buffer_.data() + index_start_, left);
  index_start_ = 0;
  index_end_ = left;
  // A read may return less than asked without being at the end.
  while (index_ && index_end_ < INDEX_ENTRY_BYTES) {
    long n = index_->read(index_buffer_.data() + index_end_, index_buffer_.size() - index_end_);
    if (n < 0) index_failed_ = true;
    if (n <= 0) break;
    index_end_ += static_cast<std::size_t>(n);
  }
}

IndexEntry RecordAccess::next_index_entry() {
  if (index_end_ - index_start_ < INDEX_ENTRY_BYTES) fill_index_buffer();
  std::size_t got = std::min(index_end_ - index_start_, INDEX_ENTRY_BYTES);
  IndexEntry result;
  result.position = next_position_;
  // A read that failed is not the end of the index, whatever came before it.
  if (got == 0 && !index_failed_) {
    result.kind = IndexEntry::Kind::end;
    return result;
  }
  if (got < INDEX_ENTRY_BYTES) {
    // The bytes of the broken entry are used up, as a read of them would have.
    index_start_ = index_end_;
    result.kind = IndexEntry::Kind::broken;
    return result;
  }
  const unsigned char* entry = index_buffer_.data() + index_start_;
  index_start_ += INDEX_ENTRY_BYTES;
  ++next_position_;
  result.kind = IndexEntry::Kind::entry;
  result.record_number = index_record_number(entry);
  return result;
}

bool RecordAccess::is_tagged(int position) const {
  if (position < 0) return false;
  const auto p = static_cast<std::size_t>(position);
  if (p < tags_.size()) return tags_[p] != 0;
  return p - tags_.size() < extended_tags_.size() && extended_tags_[p - tags_.size()] != 0;
}

bool RecordAccess::read_record(std::uint16_t record_number, int field_count) {
  // The values a record before left are emptied, those this one has are split anew.
  std::fill(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(values_set_), std::string_view(""));
  values_set_ = 0;
  if (record_number == 0 || !database_) return false;
  const std::uint32_t n = record_number;
  if (n < first_ || n >= first_ + held_) {
    // The next record in the file's order starts a run worth reading ahead for.
    const std::size_t blocks = n == last_read_ + 1 ? READ_AHEAD_BLOCKS : 1;
    blocks_.resize(READ_AHEAD_BLOCKS * RECORD_BYTES);
    held_ = 0;
    first_ = n;
    // Always positioned: a reader of the file in bulk (database_file()) may have moved it.
    if (!database_->seek(n * static_cast<std::uint32_t>(RECORD_BYTES))) return false;
    held_ = read_fully(*database_, blocks_.data(), blocks * RECORD_BYTES) / RECORD_BYTES;
    if (held_ == 0) return false;
  }
  last_read_ = n;
  const std::size_t fields = std::min(static_cast<std::size_t>(std::max(field_count, 0)), FIELDS_MAX);
  values_set_ = fields;
  split_record({blocks_.data() + (n - first_) * RECORD_BYTES, RECORD_BYTES}, {values_.data(), fields});
  return true;
}

namespace {

// Where the first LF or NUL byte at or after `at` stands; the block's size when there is none.
std::size_t value_end(std::string_view block, std::size_t at) {
  constexpr std::uint64_t ONES = 0x0101010101010101;
  constexpr std::uint64_t HIGH = 0x8080808080808080;
  constexpr std::uint64_t LF = ONES * '\n';
  // Eight bytes at a time (least significant first): the lowest byte a
  // zero test marks is the first that is either, whatever it marks above it.
  while (std::endian::native == std::endian::little && at + 8 <= block.size()) {
    std::uint64_t w;
    std::memcpy(&w, block.data() + at, 8);
    const std::uint64_t lf = w ^ LF;
    const std::uint64_t found = (((w - ONES) & ~w) | ((lf - ONES) & ~lf)) & HIGH;
    if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    at += 8;
  }
  while (at < block.size() && block[at] != '\n' && block[at] != '\0') ++at;
  return at;
}

}  // namespace

void split_record(std::string_view block, std::span<std::string_view> values) {
  std::size_t start = 0;
  for (std::string_view& value : values) {
    std::size_t end = value_end(block, start);
    if (end < block.size() && block[end] == '\0') {
      // A NUL byte ends the value early; what follows it up to the LF is not part of it.
      value = block.substr(start, end - start);
      const void* lf = std::memchr(block.data() + end, '\n', block.size() - end);
      if (lf == nullptr) {
        // No LF: this field and the ones after it hold no value.
        value = block.substr(block.size());
        start = block.size();
        continue;
      }
      start = static_cast<std::size_t>(static_cast<const char*>(lf) - block.data()) + 1;
      continue;
    }
    if (end == block.size()) {
      value = block.substr(block.size());
      start = block.size();
      continue;
    }
    value = block.substr(start, end - start);
    start = end + 1;
  }
}

}  // namespace mivo
