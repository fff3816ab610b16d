// Walking the index through its buffer, and reading and splitting records.
#include "db/records.h"

#include <algorithm>
#include <cstring>

namespace mivo {

void RecordAccess::attach(std::unique_ptr<File> database, std::unique_ptr<File> index) {
  database_ = std::move(database);
  index_ = std::move(index);
  start_walk();
  values_.fill("");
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
  values_.fill("");
  if (record_number == 0) return false;
  if (!database_ || !database_->seek(static_cast<std::uint32_t>(record_number) * RECORD_BYTES)) return false;
  if (read_fully(*database_, record_.data(), RECORD_BYTES) < RECORD_BYTES) return false;
  const std::size_t fields = std::min(static_cast<std::size_t>(std::max(field_count, 0)), FIELDS_MAX);
  split_record({record_.data(), RECORD_BYTES}, {values_.data(), fields});
  return true;
}

void split_record(std::string_view block, std::span<std::string_view> values) {
  std::size_t start = 0;
  for (std::string_view& value : values) {
    const void* lf = start < block.size() ? std::memchr(block.data() + start, '\n', block.size() - start) : nullptr;
    if (lf == nullptr) {
      value = block.substr(block.size());
      start = block.size();
      continue;
    }
    std::size_t end = static_cast<std::size_t>(static_cast<const char*>(lf) - block.data());
    value = block.substr(start, end - start);
    if (const void* nul = std::memchr(value.data(), '\0', value.size())) {
      value = value.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - value.data()));
    }
    start = end + 1;
  }
}

}  // namespace mivo
