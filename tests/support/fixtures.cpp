// File fixtures.
#include "support/fixtures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mivo::test {

// Makes the files that tests work on: scratch folders that remove themselves, whole-file reads and
// writes, and byte-exact images of database, index, tag and sheet files. The image builders only
// return strings; write_database puts three of them on disk side by side. A file that cannot be
// opened or a block over 1024 bytes throws, so a test stops there instead of running on bad data.
TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("mivo-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // False means the folder already exists, perhaps left by an earlier process with the same id,
    // so the next number is tried. Other errors throw.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  // Errors are collected here instead of thrown, since an exception leaving a destructor ends the
  // program.
  std::error_code ec;
  // Tests may leave read-only folders behind; make them removable first.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Done before increment steps into the entry, so a folder that could not be listed is opened
    // up in time.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

FolderElsewhere::FolderElsewhere() {
  struct stat here {}, there {};
  TempDir probe;
  // Differing st_dev values mean two file systems. If there is no second one, path_ stays empty,
  // and callers have to check for that.
  if (::stat(probe.path().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev) {
    return;
  }
  // A writable array, because mkdtemp puts the name it chose over the X's.
  char name[] = "/dev/shm/mivo-test-XXXXXX";
  if (::mkdtemp(name) != nullptr) path_ = name;
}

FolderElsewhere::~FolderElsewhere() {
  if (!path_.empty()) std::filesystem::remove_all(path_);
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

void put_bytes(const std::string& path, std::size_t offset, const std::string& bytes) {
  std::string content = read_file(path);
  // Fills a gap with zero bytes: "ab" at offset 5 of a 3-byte file gives 7 bytes, with 3 and 4
  // zero. The file must exist already, or read_file throws.
  if (content.size() < offset + bytes.size()) content.resize(offset + bytes.size(), '\0');
  content.replace(offset, bytes.size(), bytes);
  write_file(path, content);
}

std::string header_block(const std::vector<std::string>& field_names) {
  std::string block = "MIVO";
  block += "  ";
  // Two digits at bytes 6 and 7: 2 fields give "02", 12 give "12". The hundreds are dropped.
  block += static_cast<char>('0' + field_names.size() / 10 % 10);
  block += static_cast<char>('0' + field_names.size() % 10);
  block += "0000000";  // bytes 8 to 14
  block += "Test database\n";
  for (const std::string& name : field_names) block += "C" + name + "\n";
  // Must come before the resize, which would cut a longer block without a word.
  if (block.size() > 1024) throw std::invalid_argument("header longer than 1024 bytes");
  block.resize(1024, '\0');
  return block;
}

std::string record_block(const std::vector<std::string>& values) {
  std::string block;
  for (const std::string& v : values) block += v + "\n";
  if (block.size() > 1024) throw std::invalid_argument("record longer than 1024 bytes");
  block.resize(1024, '\0');
  return block;
}

// Each entry takes 32 bytes: a 30-byte key, the same for all, then the record number with its low
// byte first, so 258 becomes 0x02 0x01.
std::string index_bytes(const std::vector<std::uint16_t>& record_numbers) {
  std::string bytes;
  for (std::uint16_t n : record_numbers) {
    std::string entry(30, 'k');
    entry += static_cast<char>(n & 0xFF);
    entry += static_cast<char>(n >> 8);
    bytes += entry;
  }
  return bytes;
}

std::string tag_bytes(const std::vector<int>& tagged_positions, std::size_t size) {
  std::string bytes(size, '\0');
  for (int p : tagged_positions) bytes.at(static_cast<std::size_t>(p)) = 1;
  return bytes;
}

std::uint64_t fnv1a_64(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  // The bytes are taken as unsigned char, since a negative char would spread its sign over the
  // upper bits of the hash. The product wraps at 64 bits.
  for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

std::string extended_tag_bytes(const std::vector<int>& tagged_positions, const std::string& index,
                               const std::string& mark) {
  const std::size_t entries = index.size() / 32;
  std::string table(512, '\0');
  std::string more(entries > 511 ? entries - 511 : 0, '\0');
  // Positions 0 to 511 lie in the table and later ones in `more`, where 512 is byte 0. With 600
  // entries `more` has 89 bytes, the last for position 600; anything beyond throws.
  for (int p : tagged_positions) (p < 512 ? table.at(static_cast<std::size_t>(p)) : more.at(p - 512u)) = 1;
  std::string numbers;
  for (std::size_t e = 0; e < entries; ++e) numbers += index.substr(e * 32 + 30, 2);
  const auto little_endian = [](std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
  };
  std::string after_table = mark;
  // Pads or cuts the mark to 24 bytes, which keeps what follows at fixed offsets. The hash covers
  // the table, the record numbers and `more`, but neither the mark nor the index keys.
  after_table.resize(24, '\0');
  return table + after_table + "MIVO-TGX" + little_endian(entries, 4) +
         little_endian(fnv1a_64(table + numbers + more), 8) + more;
}

void write_database(const std::string& base, const DatabaseSpec& spec) {
  std::string db = header_block(spec.fields);
  for (const auto& r : spec.records) db += record_block(r);
  write_file(base + ".db", db);
  std::vector<std::uint16_t> index = spec.index;
  // An empty index stands for all records in the order given, numbered from 1.
  if (index.empty()) {
    for (std::size_t i = 1; i <= spec.records.size(); ++i) index.push_back(static_cast<std::uint16_t>(i));
  }
  write_file(base + ".x", index_bytes(index));
  std::vector<int> tagged = spec.tagged;
  if (tagged.empty() && !spec.tag_none) {
    // Position 0 is left untagged, and tagging stops at 511 even when the index is longer.
    for (std::size_t p = 1; p <= index.size() && p < 512; ++p) tagged.push_back(static_cast<int>(p));
  }
  write_file(base + ".tg", tag_bytes(tagged));
}

// The name "A", settings {4, 72} and one field give the byte 1 and "A", then "4 72", then a line
// such as "0 0 0 5 24 [text]". Text goes in unescaped, and empty settings still leave their empty
// line.
std::string sheet_block(const std::string& name, const std::vector<int>& settings,
                        const std::vector<FieldLine>& fields) {
  std::string block = "\x01" + name + "\n";
  for (std::size_t i = 0; i < settings.size(); ++i) {
    block += (i ? " " : "") + std::to_string(settings[i]);
  }
  block += "\n";
  for (const FieldLine& f : fields) {
    block += std::to_string(f.column) + " " + std::to_string(f.line) + " " + std::to_string(f.kind) + " " +
             std::to_string(f.length) + " " + std::to_string(f.flags) + " [" + f.text + "]\n";
  }
  return block;
}

}  // namespace mivo::test
