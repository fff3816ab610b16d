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

void split_record(std::string_view block, std::span<std::string_view> values) {
  std::size_t found = 0;                     // the values split so far
  std::size_t start = 0;                     // where the next value begins
  std::size_t cut = std::string_view::npos;  // the first NUL byte in it
  // Takes the LF or NUL byte at `at`; false once every value is split.
  const auto take = [&](std::size_t at) {
    if (block[at] == '\0') {
      if (cut == std::string_view::npos) cut = at;
      return true;
    }
    values[found++] = block.substr(start, (cut == std::string_view::npos ? at : cut) - start);
    start = at + 1;
    cut = std::string_view::npos;
    return found < values.size();
  };
  std::size_t at = 0;
  bool more = !values.empty();
  // Eight bytes at a time: a mask with the high bit of every byte that is an
  // LF or a NUL, exact byte by byte (no carry crosses a byte), least
  // significant first.
  constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7F;
  constexpr std::uint64_t LF = 0x0A0A0A0A0A0A0A0A;
  const auto zero_bytes = [](std::uint64_t w) { return ~(((w & LOW7) + LOW7) | w | LOW7); };
  while (std::endian::native == std::endian::little && more && at + 8 <= block.size()) {
    std::uint64_t w;
    std::memcpy(&w, block.data() + at, 8);
    for (std::uint64_t mask = zero_bytes(w) | zero_bytes(w ^ LF); mask != 0 && more; mask &= mask - 1) {
      more = take(at + static_cast<std::size_t>(std::countr_zero(mask)) / 8);
    }
    at += 8;
  }
  for (; more && at < block.size(); ++at) {
    if (block[at] == '\n' || block[at] == '\0') more = take(at);
  }
  // A field the block holds no LF-ended value for is empty, and so is every one after it.
  for (std::size_t v = found; v < values.size(); ++v) values[v] = block.substr(block.size());
}

}  // namespace mivo
