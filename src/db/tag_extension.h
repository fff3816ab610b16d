// The tags of index positions beyond the tag table, and the check that ties
// them to the table and to the index they were written with.
//
// The tag table's 512 bytes tag positions 1 to 511, and every reader of a
// database reads only them. The package writes the tags of later positions
// after the generation mark's place in the tag file (from byte 536), where
// no reader of the table looks:
//
//   536  "MIVO-TGX"
//   544  the count N of index entries they were written for, 4 bytes
//   548  the check, 8 bytes
//   556  one byte for each index position from 512 to N: non-zero tagged
//
// numbers least significant byte first. The check is FNV-1a of 64 bits over
// the tag table's 512 bytes, then the record number (bytes 30 and 31) of each
// of the index's entries in order, then the extension's tag bytes: what the
// tags mean, which record each tagged position stands for, and nothing else.
// A program that knows only the table and rewrites it, or rewrites or
// reorders the index, leaves the check unmet (it copies the bytes after the
// table unread, at most), and the extension is then not used: the table
// alone tags, as it always has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/database_format.h"
#include "platform/files.h"

namespace mivo {

// The check of an extension, taken piece by piece in the order it covers.
class TagCheck {
 public:
  void add_bytes(std::string_view bytes);
  // Adds the record numbers of whole index entries, in their order.
  void add_entries(std::string_view entries);
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;  // FNV-1a's offset basis
};

// The extension that tags the positions from TAG_BYTES on that `tagged`
// tags (element k: position k), written with the tag table `table` and the
// index bytes `index`; empty when it tags none of them, as nothing more
// than the table is needed then. Positions beyond the index are left out.
std::string tag_extension(const std::vector<bool>& tagged, std::string_view table, std::string_view index);

// What a tag file's extension came to.
enum class TagExtension {
  none,     // the file holds none: the table alone tags
  used,     // it was written with the table and the index beside it
  ignored,  // another program has changed the table or the index since: the table alone tags
};

// The tags a tag file's extension gives, and whether it gave them.
struct ExtensionReading {
  TagExtension state = TagExtension::none;
  std::vector<std::uint8_t> tags;  // with `used`: a byte for each position from TAG_BYTES on
};

// Reads the extension from the tag file, positioned at TAG_EXTENSION_OFFSET,
// and checks it against the tag table and the index, read from where it
// stands to its end. An extension is used only when its check is met over
// exactly that many whole entries; one that ends early, or that a read of
// either file fails within, is ignored.
ExtensionReading read_tag_extension(File& tag_file, std::string_view table, File& index);

}  // namespace mivo
