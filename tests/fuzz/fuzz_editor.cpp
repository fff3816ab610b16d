// Fuzz target: the whole program on a small database, driven by a fuzzed key sequence on the memory terminal.
//
// The first three bytes choose the configuration, the sheets file, the
// database and a file operation of the sheets or report files that fails
// (third byte: the database is its value mod 3, the failing operation the
// rest); every byte after them is one key. When the keys run out, the
// memory terminal's out-of-keys error ends the run. Afterwards nothing may
// have been drawn off the screen and every block of the sheets file must
// still read, and so must every block of the work file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app.h"
#include "fuzz_checks.h"
#include "memory_files.h"
#include "platform/keys.h"
#include "support/memory_terminal.h"
#include "store/sheet_store.h"
#include "support/fake_platform.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"

using namespace mivo;

namespace {

constexpr std::string_view OUT_OF_KEYS = "MemoryTerminal: the program waits for a key";

// Keys reached through bytes 0x7F to 0x91: those without a character of
// their own, then characters beyond ASCII (a wide one, a combining mark, an
// emoji, a letter) and raw bytes that make a UTF-8 character together, and F1.
constexpr int NAMED_KEYS[] = {KEY_HOME, KEY_UP,   KEY_PGUP, KEY_LEFT,          KEY_RIGHT,         KEY_END,
                              KEY_DOWN, KEY_PGDN, KEY_DEL,  KEY_UNKNOWN,       153,               0x4B,
                              0x65E5,   0x0301,   0x1F600,  raw_byte_key(0xC3), raw_byte_key(0xA9), 0xE9,
                              KEY_F1};

int key_of(std::uint8_t byte) {
  if (byte >= 0x7F && byte < 0x7F + std::size(NAMED_KEYS)) return NAMED_KEYS[byte - 0x7F];
  return byte == 0 ? KEY_ESC : byte;  // control bytes, characters and the rest of U+0091 to U+00FF as they are
}

std::string configuration(std::uint8_t choice) {
  std::string lines = "show-hints = " + std::string(choice & 1 ? "0" : "1") + "\n";
  if (choice & 2) lines += "zoom-mode = 1\n";
  if (choice & 4) lines += "color-background = light-black/grey\n";  // the sheet's own colour: edge bars
  if (choice & 8) lines += "border-chars = #\n";
  if (choice & 16) lines += "border-chars = \"++++-|" + std::string(40, '=') + "\"\n";
  if (choice & 32) lines += "rg-default-flags = 0x1F\nrg-add-cr = 0\n";
  if (choice & 64) lines += "color-menutext = no/colour\ncolor-alert = light-\n";
  return lines;
}

std::string sheets_file(std::uint8_t choice) {
  using test::sheet_block;
  switch (choice % 8) {
    case 0: return "";  // no sheets file
    case 1:
      return sheet_block("*default*", {4, 72, 0, 60, 0},
                         {{0, 0, 0, 5, 24, "Name:"}, {6, 0, 1, 12, 24, "name"}, {20, 3, 1, 8, 8, "city"}}) +
             sheet_block("other", {0, 80, 1, 10, 1}, {{70, 59, 1, 10, 16, "phone"}});
    case 2:  // settings and positions that lead off the screen
      return sheet_block("*default*", {-30, 9999, 0, 60, 0},
                         {{9000, 10, 1, 500, 24, "name"}, {-50, 1, 0, 6, 24, "before"}, {30, 59, 0, 3, 24, "end"}});
    case 3:  // width 1, and after it a sheet of no width at all
      return sheet_block("*default*", {0, 1, 0, 0, 1}, {{0, 0, 0, 1, 24, "x"}}) +
             sheet_block("none wide", {4, -5, 0, 60, 0}, {{2, 0, 0, 1, 24, "y"}});
    case 4: return sheet_block("*default*", {79, 1, 60, 32767, 0}, {{0, 5, 1, 1, 24, "city"}});
    case 5: {
      std::string all;
      for (int i = 0; i < 18; ++i) all += sheet_block(std::string(30, static_cast<char>('a' + i)), {4, 72, 0, 60, 0});
      return all + sheet_block("*default*", {4, 72, 0, 60, 0});
    }
    case 6:  // lines before the first block, CR LF line ends
      return "a line before every block\r\n" + sheet_block("*default*", {4, 72, 0, 60, 0}) + "\x01" "crlf\r\n4 72 0 60 0\r\n0 0 0 2 24 [ab]\r\n";
    default:  // texts with control and high bytes, a name the database lacks
      return sheet_block("*default*", {4, 72, 0, 60, 0},
                         {{0, 0, 0, 6, 24, "\x1b[2J\x07\xff"}, {10, 0, 1, 5, 24, "gone"}, {20, 0, 0, 4, 24, "]][["}}) +
             sheet_block("\x1b" "esc\x9b", {4, 72, 0, 60, 0});
  }
}

test::DatabaseSpec database(std::uint8_t choice) {
  switch (choice % 3) {
    case 0:
      return {.fields = {"name", "city", "phone"},
              .records = {{"Hansen", "Oslo", "22 11"}, {"Berg", "Bergen", "55 66"}, {"Lie", "Trondheim", "73 44"}}};
    case 1: return {.fields = {}, .records = {{}}};
    default:
      return {.fields = {"\x1b[31mred", "\x01\x02", "\xe9t\xe9", std::string(70, 'w'), "Stra\u00DFe \u90FD\u5E02"},
              .records = {{"\x1b]0;title\x07", "\r", "\x9b" "2J", "v", "\u65E5\u672C\u8A9E\u0301 M\u00FCller"}},
              .index = {1, 9}};
  }
}

// The files of a database laid out as write_database does, put in memory.
void put_database(fuzz::MemoryFiles& files, const test::DatabaseSpec& spec) {
  std::string db = test::header_block(spec.fields);
  for (const auto& record : spec.records) db += test::record_block(record);
  files.put("db.db", db);
  std::vector<std::uint16_t> index = spec.index;
  if (index.empty()) {
    for (std::size_t i = 1; i <= spec.records.size(); ++i) index.push_back(static_cast<std::uint16_t>(i));
  }
  files.put("db.x", test::index_bytes(index));
  std::vector<int> tagged;
  for (std::size_t p = 1; p <= index.size(); ++p) tagged.push_back(static_cast<int>(p));
  files.put("db.tg", test::tag_bytes(tagged));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  fuzz::MemoryFiles files;
  files.put("db.cfg", configuration(data[0]));
  const std::string sheets = sheets_file(data[1]);
  if (!sheets.empty()) files.put("db.rs", sheets);
  put_database(files, database(data[2]));

  // With a failing operation, every failure must still leave the sheets readable.
  test::FaultyFiles faulty(files);
  const int fault = data[2] / 3;
  if (fault > 0) faulty.fail(static_cast<test::FileOp>((fault - 1) % 8), (fault - 1) / 8 + 1);

  MemoryTerminal term;
  for (std::size_t i = 3; i < size; ++i) term.push_key(key_of(data[i]));
  test::FakePlatform platform;
  platform.use_files(faulty);
  App app(term, platform);
  app.run({"db", "db.cfg"});
  // The keys running out ends the program as any unforeseen failure would.
  const bool out_of_keys = platform.error_output.starts_with("MIVO_RG: " + std::string(OUT_OF_KEYS));
  fuzz::require(term.offscreen_writes() == 0, "something was drawn off the screen");
  // A failing read of the configuration or the database ends the start, as it should.
  fuzz::require(fault > 0 || out_of_keys || platform.error_output.empty(), "the program ended with an error");

  std::optional<std::string> after = files.get("db.rs");
  const bool recoverable = after.has_value() || files.get("db.rs-").has_value();
  fuzz::require(sheets.empty() || (fault > 0 ? recoverable : after.has_value()), "the sheets file is gone");
  // The previous state stays readable too, and no half-made file is left.
  for (const char* name : {"db.rs", "db.rs-"}) {
    if (std::optional<std::string> bytes = files.get(name)) {
      std::string problem = fuzz::blocks_problem(*bytes);
      fuzz::require(problem.empty(), std::string(name) + ": " + problem);
    }
  }
  fuzz::require(fault > 0 || !files.get("db.rs+").has_value(), "a new sheets file was left behind");
  return 0;
}
