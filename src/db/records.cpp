// Walking the index through its buffer, and reading and splitting records.
#include "db/records.h"

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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
    Result<std::size_t> n = index_->read(index_buffer_.data() + index_end_, index_buffer_.size() - index_end_);
    if (!n) index_failed_ = true;
    if (!n || *n == 0) break;
    index_end_ += *n;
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

constexpr std::size_t CHUNK = 64;  // the bytes looked at together, one bit each in a mask

#if defined(__SSE2__)
// Bit k set where byte k of the 64 bytes at p is c.
std::uint64_t bytes_equal(const char* p, char c) {
  const __m128i wanted = _mm_set1_epi8(c);
  std::uint64_t mask = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(piece, wanted))))
            << (16 * k);
  }
  return mask;
}
#else
// Bit k set where byte k of the 64 bytes at p is c, eight bytes at a time:
// the top bit of each byte that is 0 after the exclusive or, exact for every
// byte (no sum carries from one byte into the next), gathered into one byte.
std::uint64_t bytes_equal(const char* p, char c) {
  constexpr std::uint64_t LOW_SEVEN = 0x7F7F7F7F7F7F7F7FULL;
  std::uint64_t mask = 0;
  for (int k = 0; k < 8; ++k) {
    std::uint64_t w = 0;
    for (int b = 0; b < 8; ++b) w |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[8 * k + b])) << (8 * b);
    w ^= 0x0101010101010101ULL * static_cast<unsigned char>(c);
    const std::uint64_t zero = ~(((w & LOW_SEVEN) + LOW_SEVEN) | w | LOW_SEVEN);
    mask |= ((zero >> 7) * 0x0102040810204080ULL >> 56) << (8 * k);
  }
  return mask;
}
#endif

}  // namespace

void split_record(std::string_view block, std::span<std::string_view> values) {
  // The block is looked at 64 bytes at a time: a mask of its LF bytes and one
  // of its NUL bytes, walked bit by bit, so that a value costs a few steps
  // whatever its length. Once a NUL has ended a value early, only its LF is
  // looked for.
  constexpr std::size_t NONE = std::string_view::npos;
  const char* data = block.data();
  const std::size_t size = block.size();
  std::size_t filled = 0;
  std::size_t start = 0;   // where the value being read starts
  std::size_t nul = NONE;  // where its first NUL stands, if it has one
  auto found = [&](std::size_t at) {
    if (data[at] == '\n') {
      values[filled++] = block.substr(start, (nul == NONE ? at : nul) - start);
      start = at + 1;
      nul = NONE;
    } else if (nul == NONE) {
      nul = at;
    }
  };
  std::size_t at = 0;
  for (; filled < values.size() && at + CHUNK <= size; at += CHUNK) {
    const std::uint64_t lf = bytes_equal(data + at, '\n');
    const std::uint64_t zero = bytes_equal(data + at, '\0');
    std::uint64_t hits = lf | (nul == NONE ? zero : 0);
    while (hits != 0 && filled < values.size()) {
      const int bit = std::countr_zero(hits);
      found(at + static_cast<std::size_t>(bit));
      const std::uint64_t after = bit == 63 ? 0 : ~std::uint64_t{0} << (bit + 1);
      hits = (lf | (nul == NONE ? zero : 0)) & after;
    }
  }
  for (; filled < values.size() && at < size; ++at) {
    if (data[at] == '\n' || (data[at] == '\0' && nul == NONE)) found(at);
  }
  // A field the block holds no LF-ended value for is empty.
  for (; filled < values.size(); ++filled) values[filled] = block.substr(size);
}

}  // namespace mivo
