// Writers of the program's files, byte for byte as their formats say, and a
// scratch folder to put them in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mivo::test {

// A fresh folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The path of a file in the folder.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A scratch folder on another filesystem than TempDir's (in /dev/shm), removed
// with everything in it when the object goes; its path is "" when there is none.
class FolderElsewhere {
 public:
  FolderElsewhere();
  ~FolderElsewhere();
  FolderElsewhere(const FolderElsewhere&) = delete;
  FolderElsewhere& operator=(const FolderElsewhere&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);
// Writes the bytes into the file from the offset on, over what stands there;
// a file that ends before the offset is first filled up with NUL bytes.
void put_bytes(const std::string& path, std::size_t offset, const std::string& bytes);

// The 1024-byte header block naming the fields: the count as two digits at
// byte 6, a title line from byte 15, then one line per field of a letter and
// the name.
std::string header_block(const std::vector<std::string>& field_names);
// A 1024-byte record block: each value followed by LF, then zeros.
std::string record_block(const std::vector<std::string>& values);
// Index entries (32 bytes each) naming these record numbers, in order.
std::string index_bytes(const std::vector<std::uint16_t>& record_numbers);
// A tag file of size bytes with the given index positions tagged.
std::string tag_bytes(const std::vector<int>& tagged_positions, std::size_t size = 512);
// FNV-1a of 64 bits over the bytes.
std::uint64_t fnv1a_64(const std::string& bytes);
// A tag file with the package's extension for the index `index` (its
// bytes): the 512-byte table of the tagged positions below 512, `mark` in
// bytes 512 to 535 (NUL bytes where it is shorter), "MIVO-TGX", the index's
// count of entries (4 bytes) and the check (8 bytes), least significant
// byte first, then a byte for each position from 512 to the count. The
// check is FNV-1a of 64 bits over the table, bytes 30 and 31 of every index
// entry and the bytes after the check.
std::string extended_tag_bytes(const std::vector<int>& tagged_positions, const std::string& index,
                               const std::string& mark = "");

// A whole database: base.db, base.x and base.tg. Records are numbered from 1;
// by default the index lists them in order and tags every position.
struct DatabaseSpec {
  std::vector<std::string> fields{};
  std::vector<std::vector<std::string>> records{};
  std::vector<std::uint16_t> index{};  // empty: 1..records.size()
  std::vector<int> tagged{};           // empty: every index position
  bool tag_none = false;
};
void write_database(const std::string& base, const DatabaseSpec& spec);

// A key script n times over, e.g. repeat("<Right>", 40).
inline std::string repeat(const std::string& keys, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += keys;
  return out;
}

// One sheet block of the sheets file: marker, settings line, field lines.
struct FieldLine {
  int column, line, kind, length, flags;
  std::string text;
};
std::string sheet_block(const std::string& name, const std::vector<int>& settings,
                        const std::vector<FieldLine>& fields = {});

}  // namespace mivo::test
