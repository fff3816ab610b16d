// Writing the tag extension, and reading it back only where its check is met.
#include "db/tag_extension.h"

#include <array>

namespace mivo {
namespace {

constexpr std::uint64_t FNV_PRIME = 1099511628211ull;
// The index is read for the check this many entries at a time.
constexpr std::size_t CHECK_ENTRIES_PER_READ = 2048;

// Appends the low `size` bytes of the value, lowest first: 600 in 4 bytes becomes 58 02 00 00 in
// hexadecimal.
void put_number(std::string& bytes, std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

// Goes from the last byte down to the first, shifting each time, and so undoes put_number: 58 02
// 00 00 gives 600 again.
std::uint64_t number_at(const unsigned char* bytes, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = size; i > 0; --i) value = value << 8 | bytes[i - 1];
  return value;
}

}  // namespace

void TagCheck::add_bytes(std::string_view bytes) {
  // The cast matters where char is signed: a byte of 0x80 or more would otherwise be widened with
  // its upper bits set and give another hash. The product wraps modulo 2^64, as FNV-1a means it
  // to.
  for (char c : bytes) hash_ = (hash_ ^ static_cast<unsigned char>(c)) * FNV_PRIME;
}

void TagCheck::add_entries(std::string_view entries) {
  // A piece shorter than an entry at the end is passed over, so a caller that reads in portions
  // must pass whole entries.
  for (std::size_t at = 0; at + INDEX_ENTRY_BYTES <= entries.size(); at += INDEX_ENTRY_BYTES) {
    add_bytes(entries.substr(at + INDEX_NUMBER_OFFSET, 2));
  }
}

std::string tag_extension(const std::vector<bool>& tagged, std::string_view table, std::string_view index) {
  const std::size_t entries = index.size() / INDEX_ENTRY_BYTES;
  std::string tags;
  bool any = false;
  // Positions count from 1, so the last one equals the number of entries and is included: an index
  // of 600 entries gives the 89 bytes for positions 512 to 600.
  for (std::size_t k = TAG_BYTES; k <= entries; ++k) {
    const bool on = k < tagged.size() && tagged[k];
    tags += on ? TAGGED : '\0';
    any = any || on;
  }
  if (!any) return "";
  TagCheck check;
  // The hash depends on the order of its bytes; read_tag_extension must add the table, the index
  // and the tags in this same order.
  check.add_bytes(table);
  check.add_entries(index);
  check.add_bytes(tags);
  std::string bytes(TAG_EXTENSION_SIGNATURE);
  put_number(bytes, entries, TAG_EXTENSION_CHECK_OFFSET - TAG_EXTENSION_ENTRIES_OFFSET);
  put_number(bytes, check.value(), TAG_EXTENSION_TAGS_OFFSET - TAG_EXTENSION_CHECK_OFFSET);
  return bytes + tags;
}

ExtensionReading read_tag_extension(File& tag_file, std::string_view table, File& index) {
  std::array<unsigned char, TAG_EXTENSION_TAGS_OFFSET - TAG_EXTENSION_OFFSET> head{};
  const std::size_t got = read_fully(tag_file, head.data(), head.size());
  // Without the signature the file simply has no extension, which is the state none; every failure
  // after this point is reported as ignored instead.
  if (got < TAG_EXTENSION_SIGNATURE.size() ||
      std::string_view(reinterpret_cast<const char*>(head.data()), TAG_EXTENSION_SIGNATURE.size()) !=
          TAG_EXTENSION_SIGNATURE) {
    return {};
  }
  ExtensionReading ignored{TagExtension::ignored, {}};
  if (got < head.size()) return ignored;
  const std::uint64_t entries = number_at(head.data() + (TAG_EXTENSION_ENTRIES_OFFSET - TAG_EXTENSION_OFFSET),
                                          TAG_EXTENSION_CHECK_OFFSET - TAG_EXTENSION_ENTRIES_OFFSET);
  const std::uint64_t written_check = number_at(head.data() + (TAG_EXTENSION_CHECK_OFFSET - TAG_EXTENSION_OFFSET),
                                                TAG_EXTENSION_TAGS_OFFSET - TAG_EXTENSION_CHECK_OFFSET);
  // No database has more entries than it can number; an extension that
  // claims more was not written by the package.
  if (entries <= TAG_POSITIONS || entries > TAG_POSITIONS_MAX) return ignored;

  // The count comes from the file, so its range is checked above before it sets the size of this
  // buffer and before the subtraction could wrap.
  std::vector<std::uint8_t> tags(static_cast<std::size_t>(entries) - TAG_POSITIONS);
  if (read_fully(tag_file, tags.data(), tags.size()) < tags.size()) return ignored;

  TagCheck check;
  check.add_bytes(table);
  std::vector<char> buffer(CHECK_ENTRIES_PER_READ * INDEX_ENTRY_BYTES);
  std::uint64_t read = 0;
  for (;;) {
    const Result<std::size_t> n = index.read(buffer.data(), buffer.size());
    if (!n) return ignored;
    if (*n == 0) break;
    // A read may end inside an entry; the rest of it is read next.
    std::size_t held = *n;
    // Tops the portion up to whole entries: after a read of 70 bytes, 70 % 32 is 6, so 26 more are
    // asked for, making 96. The outer remainder turns a full 32 into 0 when nothing is lacking.
    // The buffer's size is a multiple of an entry, so there is room.
    held += read_fully(index, buffer.data() + held, (INDEX_ENTRY_BYTES - held % INDEX_ENTRY_BYTES) % INDEX_ENTRY_BYTES);
    read += held;
    // An index longer than the extension was written for is given up here, without reading the
    // rest of it.
    if (read > entries * INDEX_ENTRY_BYTES) return ignored;
    check.add_entries({buffer.data(), held});
    if (held % INDEX_ENTRY_BYTES != 0) return ignored;
  }
  if (read != entries * INDEX_ENTRY_BYTES) return ignored;
  check.add_bytes({reinterpret_cast<const char*>(tags.data()), tags.size()});
  if (check.value() != written_check) return ignored;
  return {TagExtension::used, std::move(tags)};
}

}  // namespace mivo
