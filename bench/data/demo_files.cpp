// The benchmark databases, written byte for byte in the program's file formats.
#include "data/demo_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>

namespace mivo::bench {
namespace {

// Composes database, index, tag and sheet files as byte strings and writes them out. A
// DatabaseContents carries the field names, the record count, the index order and a function that
// gives the value for a record, counted from 1, and a field, counted from 0.
// write_database_files() turns it into the .db, .x and .tg files; the demo and the large database
// differ only in the contents they pass. The values and the shuffle are fixed, so the same call
// gives the same bytes each time.
constexpr std::size_t BLOCK = 1024;
// One byte per tag with byte 0 left unset, which leaves room for 511 tags.
constexpr std::size_t TAG_FILE_BYTES = 512;
// Bit 8 fills a field to its length and bit 16 cuts it there; largest_sheet_fields() also uses
// each alone.
constexpr int FILL_TRIM = 8 | 16;

// Writes everything, a piece at a time.
class OutFile {
 public:
  // An existing file is emptied in place, not replaced by a new one, so other hard links to it see
  // the change as well.
  explicit OutFile(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
  }
  // The bytes go to the disk before any benchmark runs, so that writing
  // them back does not slow the benchmarks down.
  ~OutFile() {
    if (fd_ >= 0) {
      ::fsync(fd_);
      ::close(fd_);
    }
  }
  // The object owns the descriptor; a copy would close it a second time.
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;
  void write(const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // A write may take only part of the bytes, so the loop goes on from where it stopped. An
    // interrupted call is repeated; a result of 0 counts as a failure, so the loop cannot spin
    // without progress.
    while (left > 0) {
      ssize_t n = ::write(fd_, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw std::runtime_error("cannot write " + path_);
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }

 private:
  std::string path_;
  int fd_ = -1;
};

std::string header_block(const std::vector<std::string>& fields, const std::string& title) {
  std::string block = "MIVO  ";
  // The field count as two digits: 16 fields give '1' and '6'.
  block += static_cast<char>('0' + fields.size() / 10 % 10);
  block += static_cast<char>('0' + fields.size() % 10);
  block += "0000000";
  block += title + "\n";
  for (const std::string& name : fields) block += "C" + name + "\n";
  // Checked before the resize, which would otherwise cut the header silently. The header fills
  // exactly one block, so record r starts at byte r * 1024.
  if (block.size() > BLOCK) throw std::invalid_argument("header longer than a block");
  block.resize(BLOCK, '\0');
  return block;
}

// Demo customers: made-up but plausible values.
constexpr std::array<const char*, 20> SURNAMES{"Hansen", "Berg",    "Lie",     "Dahl",   "Moen",
                                               "Bakke",  "Lund",    "Strand",  "Haugen", "Ruud",
                                               "Eide",   "Solberg", "Kristia", "Holm",   "Aas",
                                               "Nygaard", "Vik",    "Jensen",  "Sether", "Foss"};
constexpr std::array<const char*, 8> GIVEN{"Anna", "Bjorn", "Clara", "Dag", "Eva", "Frode", "Greta", "Hakon"};
constexpr std::array<const char*, 8> CITIES{"Oslo",    "Bergen", "Trondheim", "Stavanger",
                                            "Tromso",  "Bodo",   "Alesund",   "Drammen"};
const std::vector<std::string> DEMO_FIELDS{"name", "street", "zip", "city", "phone", "email", "since", "balance"};

// Each field steps through its range at its own pace, so neighbouring records differ. Record 2 has
// r = 1 and gives "Hakon Berg", "14 Berveien", "1037", "Stavanger", "21 17 21" and so on to a
// balance of "271.70". Records count from 1; 0 would index before the lists.
std::string demo_value(int record, int field) {
  const int r = record - 1;
  const std::string surname = SURNAMES[static_cast<std::size_t>(r % 20)];
  const std::string given = GIVEN[static_cast<std::size_t>(r * 7 % 8)];
  switch (field) {
    case 0: return given + " " + surname;
    case 1: return std::to_string(r * 13 % 90 + 1) + " " + surname.substr(0, 3) + "veien";
    case 2: return std::to_string(1000 + r * 37 % 8000);
    case 3: return CITIES[static_cast<std::size_t>(r * 3 % 8)];
    case 4: return std::to_string(20 + r % 70) + " " + std::to_string(10 + r * 7 % 90) + " " +
                   std::to_string(10 + r * 11 % 90);
    case 5: return given + "." + surname + "@example.no";
    case 6: return std::to_string(1988 + r % 30);
    default: return std::to_string(r * 271 % 10000) + "." + std::to_string(r * 7 % 10) + "0";
  }
}

// Values of 6 to 45 characters, different for every record and field.
std::string large_value(int record, int field) {
  std::string v = "r" + std::to_string(record) + "f" + std::to_string(field + 1) + "-";
  // Record 1, field 0 gets 6 + 7 = 13 characters: "r1f1-ghijklmn". Sixteen fields of at most 45
  // characters and a line end take no more than 736 bytes, so a record fits its block.
  std::size_t length = 6 + static_cast<std::size_t>((record * 7 + field * 13) % 40);
  while (v.size() < length) v += static_cast<char>('a' + (v.size() + static_cast<std::size_t>(record)) % 26);
  // Cuts a prefix that is already too long: record 40000, field 0 has length 6 and becomes
  // "r40000". Six characters still hold a five-digit record number whole.
  v.resize(length);
  return v;
}

}  // namespace

// Does for a file written elsewhere what OutFile does for its own. A file that cannot be opened is
// passed over without an error.
void settle(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The sync happens as `out` goes out of scope, so it is over before this returns.
void write_bytes(const std::string& path, const std::string& bytes) {
  OutFile out(path);
  out.write(bytes);
}

void write_database_files(const std::string& base, const DatabaseContents& spec) {
  {
    OutFile db(base + ".db");
    db.write(header_block(spec.fields, "Benchmark database"));
    std::string chunk;
    for (int r = 1; r <= spec.record_count; ++r) {
      std::string block;
      // An empty value still gets its line end, so the fields after it keep their places.
      for (int f = 0; f < static_cast<int>(spec.fields.size()); ++f) block += spec.value(r, f) + "\n";
      // A record that is too long stops the run, since cutting it would lose fields unnoticed.
      if (block.size() > BLOCK) throw std::invalid_argument("record longer than a block");
      block.resize(BLOCK, '\0');
      chunk += block;
      // Written in pieces of 1024 blocks to save system calls without holding the whole file:
      // 65535 records make 63 full pieces and a last one of 1023 blocks.
      if (chunk.size() >= 1 << 20) {
        db.write(chunk);
        chunk.clear();
      }
    }
    db.write(chunk);
  }
  {
    std::string index;
    // Each entry takes 32 bytes: a key of 30 and a record number of 2.
    index.reserve(spec.index.size() * 32);
    for (std::uint16_t n : spec.index) {
      // The first 30 bytes hold the sort key; the program only reads the record number.
      std::string key = spec.value(n, 0);
      // Pads a short name with blanks and cuts a long one, as entries must all have the same size.
      key.resize(30, ' ');
      index += key;
      // Low byte first: record 300 is stored as 0x2C, 0x01.
      index += static_cast<char>(n & 0xFF);
      index += static_cast<char>(n >> 8);
    }
    write_bytes(base + ".x", index);
  }
  std::string tags(TAG_FILE_BYTES, '\0');
  // Sets bytes 1 to tagged_up_to; a larger count than the file has room for stops at 511.
  for (int p = 1; p <= spec.tagged_up_to && p < static_cast<int>(TAG_FILE_BYTES); ++p) {
    tags[static_cast<std::size_t>(p)] = 1;
  }
  write_bytes(base + ".tg", tags);
}

// Byte 1 and the name open a block, followed by a line of settings and a line per field, such as
// "0 0 0 8 24 [Customer]". Blocks have no end mark, so a file of several sheets is simply their
// texts joined.
std::string sheet_block_text(const std::string& name, const std::vector<int>& settings,
                             const std::vector<StoredSheetField>& fields) {
  std::string block = "\x01" + name + "\n";
  for (std::size_t i = 0; i < settings.size(); ++i) block += (i ? " " : "") + std::to_string(settings[i]);
  block += "\n";
  for (const StoredSheetField& f : fields) {
    block += std::to_string(f.column) + " " + std::to_string(f.line) + " " + std::to_string(f.kind) + " " +
             std::to_string(f.length) + " " + std::to_string(f.flags) + " [" + f.text + "]\n";
  }
  return block;
}

std::vector<StoredSheetField> demo_letter_fields() {
  return {
      {0, 0, 0, 8, FILL_TRIM, "Customer"},  {12, 0, 1, 30, FILL_TRIM, "name"},
      {46, 0, 0, 5, FILL_TRIM, "Since"},    {53, 0, 1, 4, FILL_TRIM, "since"},
      {0, 1, 0, 6, FILL_TRIM, "Street"},    {12, 1, 1, 30, FILL_TRIM, "street"},
      {0, 2, 0, 4, FILL_TRIM, "City"},      {12, 2, 1, 5, FILL_TRIM, "zip"},
      {18, 2, 1, 20, FILL_TRIM, "city"},    {0, 3, 0, 5, FILL_TRIM, "Phone"},
      {12, 3, 1, 12, FILL_TRIM, "phone"},   {30, 3, 0, 6, FILL_TRIM, "E-mail"},
      {38, 3, 1, 30, FILL_TRIM, "email"},   {0, 4, 0, 7, FILL_TRIM, "Balance"},
      {12, 4, 1, 10, FILL_TRIM, "balance"}, {0, 6, 0, 40, FILL_TRIM, "----------------------------------------"},
  };
}

// The first sheet is "*default*" and the rest are "letter 2", "letter 3" and so on, all with the
// same fields.
std::string letter_sheets_text(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += sheet_block_text(i == 1 ? "*default*" : "letter " + std::to_string(i), {4, 72, 1, 60, 0},
                             demo_letter_fields());
  }
  return text;
}

std::string fullest_sheet_text() {
  // Nine fields of 7 columns to a line, 57 lines.
  std::vector<StoredSheetField> fields;
  for (int i = 0; i < 511; ++i) {
    const std::string& name = DEMO_FIELDS[static_cast<std::size_t>(i) % DEMO_FIELDS.size()];
    fields.push_back({i % 9 * 8, i / 9, 1, 7, FILL_TRIM, name});
  }
  return sheet_block_text("*default*", {4, 72, 0, 60, 0}, fields);
}

void write_demo(const std::string& folder) {
  DatabaseContents spec;
  spec.fields = DEMO_FIELDS;
  spec.record_count = 40;
  spec.value = demo_value;
  // The index lists the customers by surname, as the package's index would.
  for (int r = 1; r <= spec.record_count; ++r) spec.index.push_back(static_cast<std::uint16_t>(r));
  // There are 40 records and 20 surnames, so each surname occurs twice; the stable sort keeps such
  // pairs in record order. Aas comes first, with records 15 and 35. The % 20 has to match the one
  // in demo_value().
  std::stable_sort(spec.index.begin(), spec.index.end(), [](std::uint16_t a, std::uint16_t b) {
    return std::strcmp(SURNAMES[(a - 1u) % 20], SURNAMES[(b - 1u) % 20]) < 0;
  });
  spec.tagged_up_to = 25;
  write_database_files(folder + "/demo", spec);

  const std::vector<StoredSheetField> letter = demo_letter_fields();
  const std::vector<StoredSheetField> phone_list{
      {0, 0, 1, 24, FILL_TRIM, "name"}, {26, 0, 1, 12, FILL_TRIM, "phone"}, {40, 0, 1, 12, FILL_TRIM, "city"}};
  write_bytes(folder + "/demo.rs", sheet_block_text("*default*", {4, 72, 1, 60, 0}, letter) +
                                       sheet_block_text("phone list", {2, 60, 0, 60, 0}, phone_list));
  // /bin/true succeeds without doing anything, so viewing a report adds next to no time of its
  // own.
  write_bytes(folder + "/mivo.cfg",
              "# Benchmark configuration\nshow-hints = 1\nrg-view-command = /bin/true\nrg-add-cr = 0\n");
}

// largest_sheet_fields() builds the same names, field1 to field16, so both have to change
// together.
std::vector<std::string> largest_field_names() {
  std::vector<std::string> names;
  for (int f = 1; f <= 16; ++f) names.push_back("field" + std::to_string(f));
  return names;
}

// The index holds 16-bit record numbers, so `records` has to lie between 1 and 65535.
void write_large_database(const std::string& base, int records) {
  DatabaseContents spec;
  spec.fields = largest_field_names();
  spec.record_count = records;
  spec.value = large_value;
  for (int r = 1; r <= spec.record_count; ++r) spec.index.push_back(static_cast<std::uint16_t>(r));
  // A fixed shuffle, so the tagged records lie all over the database file.
  std::mt19937 random(20240611u);
  // Swaps each place, from the last down, with one at or before it. The standard fixes the output
  // of mt19937 but not how std::shuffle uses it, so the explicit loop gives the same order with
  // every library.
  for (std::size_t i = spec.index.size() - 1; i > 0; --i) {
    std::size_t j = random() % (i + 1);
    std::swap(spec.index[i], spec.index[j]);
  }
  // As many as the tag file has room for.
  spec.tagged_up_to = 511;
  write_database_files(base, spec);
}

void write_largest(const std::string& folder) {
  write_large_database(folder + "/large", 65535);
  // The same sheet as the in-process report runs through, as the default sheet.
  write_bytes(folder + "/large.rs", sheet_block_text("*default*", largest_sheet_settings(), largest_sheet_fields()));
  write_bytes(folder + "/mivo.cfg", "show-hints = 1\nrg-view-command = /bin/true\n");
}

// With no spacing and 60 lines to a page, one record of the 60-line sheet fills a page exactly.
std::vector<int> largest_sheet_settings(int repeat_records) { return {4, 72, 0, 60, repeat_records}; }

std::vector<StoredSheetField> largest_sheet_fields() {
  std::vector<StoredSheetField> fields;
  for (int line = 0; line < 60; ++line) {
    // The offsets 0, 5 and 11 differ modulo 16, so a line never shows the same field twice: the
    // first has field1, field6 and field12. All 16 fields appear in each of the three columns.
    const std::string a = "field" + std::to_string(line % 16 + 1);
    const std::string b = "field" + std::to_string((line + 5) % 16 + 1);
    const std::string c = "field" + std::to_string((line + 11) % 16 + 1);
    fields.push_back({0, line, 0, 4, FILL_TRIM, "L" + std::to_string(line + 1)});
    fields.push_back({5, line, 1, 20, FILL_TRIM, a});
    fields.push_back({27, line, 1, 20, 8, b});  // filled, not cut
    fields.push_back({49, line, 0, 1, FILL_TRIM, "|"});
    fields.push_back({51, line, 1, 18, 16, c});  // cut, not filled
  }
  return fields;
}

}  // namespace mivo::bench
