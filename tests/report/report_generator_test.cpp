// Tests for report generation, with no screen and no terminal: the bytes of the report file, the progress told and the failures.
#include "report/report_generator.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/settings.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::read_file;
using test::write_file;

// With both flags a field takes exactly its length in cells: at length 5, "ab" is written as "ab
// " and "abcdefg" as "abcde". What follows it on the line then keeps its column.
constexpr int BOTH = FLAG_FILL | FLAG_TRIM;
// The catalogue's names when a test's spec gives none. Values in a record stand in this order, so
// "first" is the first string of a row.
const std::vector<std::string> FIELD_NAMES = {"first", "last", "town"};
// Record numbers count from 1 in this order: Ann is record 1, Bob 2 and Cy 3. The index lists in
// the tests below use these numbers.
const std::vector<std::vector<std::string>> PEOPLE = {
    {"Ann", "Lee", "Oslo"}, {"Bob", "Ray", "Rome"}, {"Cy", "Ng", "Kiev"}};

// A field to place on the sheet: a literal with its text, or a database
// field naming a catalogue field (nullptr: a field without a name).
struct Placed {
  int column;
  int line;
  std::int16_t kind;
  // Borrowed, not owned. For a name the catalogue lacks, place() hands this very pointer to the
  // sheet, so the text has to live until the last report is generated; string literals do.
  const char* text;
  // In cells of the printed line, which fill and trim count by.
  int length;
  int flags;
};

// The length is the text's byte count, so neither fill nor trim changes the text as long as it has
// one cell per byte.
Placed lit(int column, int line, const char* text) {
  return {column, line, FIELD_LITERAL, text, static_cast<int>(std::strlen(text)), BOTH};
}
Placed db(int column, int line, const char* name, int length, int flags = BOTH) {
  return {column, line, FIELD_DATABASE, name, length, flags};
}

std::string times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
// Fill, indent and gap blanks of the expected lines; n must not be negative, as the cast would
// turn it into a huge size.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Report files on a full disk: their writes, or their close, fail.
class FullDiskFile : public File {
 public:
  // Takes over the real file. The two faults are independent, so a test can let the writes through
  // and fail only the close.
  FullDiskFile(std::unique_ptr<File> real, bool fail_writes, bool fail_close)
      : real_(std::move(real)), fail_writes_(fail_writes), fail_close_(fail_close) {}
  Result<std::size_t> read(void* buffer, std::size_t count) override { return real_->read(buffer, count); }
  Outcome write(const void* data, std::size_t count) override {
    // Fails before the real file is touched, so no byte of the report reaches the disk.
    if (fail_writes_) return Outcome::failed().with_reason("No space left on device");
    return real_->write(data, count);
  }
  Outcome seek(std::uint32_t position) override { return real_->seek(position); }
  Outcome sync() override { return real_->sync(); }
  Outcome close() override {
    // The real file is closed first even when a failure is to be told, so its handle is released
    // in both cases and only the outcome differs.
    Outcome closed = real_->close();
    if (fail_close_) return Outcome::failed().with_reason("No space left on device");
    return closed;
  }
  std::optional<FileIdentity> identity() override { return real_->identity(); }

 private:
  std::unique_ptr<File> real_;
  bool fail_writes_;
  bool fail_close_;
};

class FullDiskFiles : public Files {
 public:
  // The flags are handed on to the files made by create(); calls on folders, locks and names
  // behave as on the real disk.
  FullDiskFiles(bool fail_writes, bool fail_close) : fail_writes_(fail_writes), fail_close_(fail_close) {}
  Opened open_read(const std::string& path) override { return real_.open_read(path); }
  Opened create(const std::string& path) override {
    Opened file = real_.create(path);
    // A file that could not be created is returned with its own failure; only a created one may be
    // dereferenced and wrapped.
    if (!file) return file;
    // The wrapper goes around files from create() alone. Files from open_read() and
    // open_in_place() come back bare and never show the faults.
    return std::make_unique<FullDiskFile>(std::move(*file), fail_writes_, fail_close_);
  }
  Outcome remove(const std::string& path) override { return real_.remove(path); }
  Outcome rename(const std::string& from, const std::string& to) override { return real_.rename(from, to); }
  // The rest as on the disk.
  Outcome copy_mode(const std::string& model, const std::string& path) override { return real_.copy_mode(model, path); }
  Outcome sync_folder(const std::string& path) override { return real_.sync_folder(path); }
  Locked lock(const std::string& path, std::chrono::milliseconds wait) override { return real_.lock(path, wait); }
  // Returns the real file without the wrapper, so writes through it would not fail.
  Opened open_in_place(const std::string& path, const FileStatus& expected) override {
    return real_.open_in_place(path, expected);
  }
  Outcome limit_mode(const std::string& model, const std::string& limit, const std::string& path) override {
    return real_.limit_mode(model, limit, path);
  }
  Outcome make_lock_file(const std::string& path, const std::string& model) override {
    return real_.make_lock_file(path, model);
  }
  Locked take_lock(const std::string& path, LockMode mode, const std::string& mode_model,
                   std::chrono::milliseconds wait) override {
    return real_.take_lock(path, mode, mode_model, wait);
  }
  std::optional<FileIdentity> identity(const std::string& path) override { return real_.identity(path); }
  bool placed_by_another_user(const std::string& path, const std::string& stands_for) override {
    return real_.placed_by_another_user(path, stands_for);
  }

 private:
  PosixFiles real_;
  bool fail_writes_;
  bool fail_close_;
};

// A database in a fresh folder, a sheet over its catalogue, and a generator
// writing "<folder>/people.rpt". A run keeps its outcome and the progress it
// told: REPORT_STARTED, then the index position of each record written.
struct Bench {
  // Without an argument the bench uses its own disk files. Files passed in are held by reference
  // and must outlive the bench, so a test declares them first. The database is opened through
  // `posix` in either case, which limits a planted fault to the report file.
  explicit Bench(Files* report_files = nullptr) : files(report_files != nullptr ? *report_files : posix) {
    sheet.start_empty_sheet();
  }

  // Writes and opens the database; `index` replaces its .x file when given.
  void open(test::DatabaseSpec spec, const std::string* index = nullptr) {
    // Filled in before the database and the header block are made from the spec, so both carry the
    // same field names.
    if (spec.fields.empty()) spec.fields = FIELD_NAMES;
    test::write_database(base, spec);
    // Has to follow write_database(), which writes a proper index first; these raw bytes then take
    // its place, which is how a test plants a broken entry.
    if (index != nullptr) write_file(base + ".x", *index);
    std::string header = test::header_block(spec.fields);
    // The catalogue gets the same header block by memory copy instead of reading it from the file.
    // It has to be there before build() turns it into the names that place() looks up.
    std::memcpy(catalogue.header().data(), header.data(), header.size());
    if (!catalogue.build()) throw std::runtime_error("bad test header");
    // A file that does not open is attached as a null pointer, so the failure shows up when a
    // report is run and not here.
    records.attach(posix.open_read(base + ".db").value_or(nullptr),
                   posix.open_read(base + ".x").value_or(nullptr));
    std::string tags = read_file(base + ".tg");
    // The size of the tag table sets how much is copied, so the .tg file must hold at least that
    // many bytes.
    std::memcpy(records.tags().data(), tags.data(), records.tags().size());
  }

  // Call it after open(): names of database fields are looked up in the catalogue that open()
  // builds. Fields are linked in the order given, which matters only for fields sharing a line and
  // a column.
  void place(const std::vector<Placed>& fields) {
    for (const Placed& p : fields) {
      SheetField* f =
          sheet.create_field(static_cast<std::int16_t>(p.column), static_cast<std::int16_t>(p.line), true)
              .value_or(nullptr);
      // A full sheet ends the test with an exception, as a report with a field missing would fail
      // in a less obvious way.
      if (f == nullptr) throw std::runtime_error("sheet full");
      f->kind = p.kind;
      f->length = static_cast<std::int16_t>(p.length);
      f->flags = static_cast<std::int16_t>(p.flags);
      if (p.kind == FIELD_LITERAL) {
        f->text = sheet.keep_text(p.text).value_or(nullptr);
      } else {
        // A name missing from the catalogue stays the test's own text.
        const char* own = p.text == nullptr ? nullptr : catalogue.find_name(p.text);
        // A known field points at the catalogue's own copy of its name. An unknown or null name is
        // passed on as it is, so that the generator meets it and has to stop the report there.
        f->text = own != nullptr ? own : p.text;
      }
    }
  }

  // Takes effect for the line ends at the next generate(), which reads them from the settings anew
  // for each run.
  void set(const char* key, const char* value) { settings.assign(key, value); }
  // Failure::none when the report is complete, Failure::part_way when it
  // stopped after part of it.
  Failure generate() {
    // Emptied per run, so a second report on the same bench shows only its own progress.
    progress.clear();
    // `base` is read at the time of the call, so a test can open a database and then change `base`
    // to send the report somewhere else.
    last = generator.generate_report(base, report_line_end(settings),
                                     [this](int position) { progress.push_back(position); });
    return last.failure();
  }
  std::string report() const { return read_file(base + ".rpt"); }
  // An empty message reads "(none)", so a failed comparison shows plainly that there was no
  // message.
  std::string message() const { return last.message().empty() ? "(none)" : std::string(last.message()); }

  // The members below are built in the order they are declared, and later ones use earlier ones:
  // `base` needs `dir`, the sheet needs the catalogue and the settings, and the generator needs
  // all four of its arguments. Keep the order when adding members.
  test::TempDir dir;
  std::string base = dir.file("people");
  PosixFiles posix;
  Files& files;
  Settings settings;
  Catalogue catalogue;
  RecordAccess records;
  // The default flags are looked up once, while the bench is built; a later set() does not reach
  // this argument.
  Sheet sheet{catalogue, settings.number(NumberSetting::rg_default_flags)};
  ReportGenerator generator{files, sheet, catalogue, records};
  // The whole outcome of the latest generate(), for tests that look beyond the failure kind to the
  // message or the reason.
  Outcome last;
  std::vector<int> progress;
};

struct LayoutCase {
  const char* name;
  SheetSettings settings;
  // The text of the "rg-add-cr" setting: "0" gives LF, while "1" and "-1" both give CR LF.
  const char* add_cr;
  std::vector<Placed> fields;
  std::vector<std::vector<std::string>> records;
  // The complete bytes of the report, form feeds included, so a stray blank or a missing line end
  // fails the case.
  std::string expected;
};

// Five records are enough for two full pages and a short third one at two records a page.
const std::vector<std::vector<std::string>> FIVE = {{"r1"}, {"r2"}, {"r3"}, {"r4"}, {"r5"}};

// A record of a spacing line, a value on sheet line 0 and "-" on line 2.
std::string paged(const char* value) { return std::string("\n") + value + "\n\n-\n"; }
// A record of two spacing lines and sheet lines 0 to 9: twelve lines.
std::string tall(const char* value) { return std::string("\n\n") + value + "\n" + times(8, "\n") + "-\n"; }
// A record on its own page: a spacing line and sheet lines 0 to 4 with indent 1.
std::string own_page(const char* value) { return "\n \n " + std::string(value) + "\n" + times(3, " \n") + "\f"; }

// Ninety fields of one character at columns 0 to 89, with "|" at every tenth, so the line reads as
// nine runs of "|aaaaaaaaa" and a lost or doubled field is easy to place.
std::vector<Placed> ninety_literals() {
  std::vector<Placed> fields;
  for (int c = 0; c < 90; ++c) fields.push_back(lit(c, 0, c % 10 == 0 ? "|" : "a"));
  return fields;
}

const std::vector<LayoutCase> LAYOUT_CASES = {
    {"one literal at column 0, records following each other, CR LF",
     {.indent = 4, .spacing = 0, .page_size = 60}, "1",
     {lit(0, 0, "Hello")}, PEOPLE,
     "    Hello\r\n    Hello\r\n    Hello\r\n\f"},
    {"fields only on lines 3 and 5: the line between holds the indent",
     {.indent = 2, .spacing = 0, .page_size = 60}, "0",
     {db(1, 3, "first", 4), lit(0, 5, "Town:"), db(6, 5, "town", 4)}, PEOPLE,
     "   Ann \n  \n  Town: Oslo\n"
     "   Bob \n  \n  Town: Rome\n"
     "   Cy  \n  \n  Town: Kiev\n\f"},
    {"page size 10, a block of 3 lines and spacing 1 (LF only)",
     {.indent = 0, .spacing = 1, .page_size = 10}, "0",
     {db(0, 0, "first", 2), lit(0, 2, "-")}, FIVE,
     paged("r1") + paged("r2") + "\f" + paged("r3") + paged("r4") + "\f" + paged("r5") + "\f"},
    {"a record height of 12 on page size 10 starts a page every time",
     {.indent = 0, .spacing = 2, .page_size = 10}, "0",
     {db(0, 0, "first", 2), lit(0, 9, "-")}, {{"r1"}, {"r2"}},
     "\f" + tall("r1") + "\f" + tall("r2") + "\f"},
    {"one record per page, page size 5: lines 0 to 4 and a form feed",
     {.indent = 1, .spacing = 1, .page_size = 5, .repeat_records = 1}, "0",
     {db(0, 1, "first", 2), lit(0, 7, "x")}, {{"r1"}, {"r2"}},
     own_page("r1") + own_page("r2")},
    {"one record per page, page size 0: spacing lines and a form feed",
     {.indent = 1, .spacing = 2, .page_size = 0, .repeat_records = 1}, "0",
     {lit(0, 0, "x")}, {{"r1"}, {"r2"}},
     "\n\n\f\n\n\f"},
    {"one record per page stops at the last sheet line",
     {.indent = 0, .spacing = 0, .page_size = 70, .repeat_records = 1}, "0",
     {lit(0, 59, "end"), lit(0, 0, "top")}, {{"r1"}},
     "top\n" + times(58, "\n") + "end\n\f"},
    {"any non-zero rg-add-cr ends every line with CR LF, spacing lines too",
     {.indent = 4, .spacing = 1, .page_size = 2, .repeat_records = 1}, "-1",
     {lit(0, 0, "Hello")}, {{"r1"}},
     "\r\n    Hello\r\n    \r\n\f"},
    {"rg-add-cr 0 ends every line with LF, spacing lines too",
     {.indent = 4, .spacing = 2, .page_size = 60}, "0",
     {lit(0, 0, "Hi"), lit(0, 2, "Ho")}, {{"r1"}, {"r2"}},
     "\n\n    Hi\n    \n    Ho\n\n\n    Hi\n    \n    Ho\n\f"},
    {"fields by column; equal columns keep their list order (Y was linked last)",
     {.indent = 0, .spacing = 0, .page_size = 60}, "0",
     {lit(8, 0, "Z"), lit(0, 0, "A"), lit(4, 0, "X"), lit(4, 0, "Y")}, {{"r1"}},
     "A   YX   Z\n\f"},
    {"fill off lets the rest of the line move left",
     {.indent = 0, .spacing = 0, .page_size = 60}, "0",
     {db(0, 0, "first", 8, 0), lit(8, 0, " "), db(9, 0, "last", 8, 0), lit(20, 0, "|")}, {{"Ann", "Lee"}},
     "Ann Lee   |\n\f"},
    {"trim off lets a long value push the rest right",
     {.indent = 0, .spacing = 0, .page_size = 60}, "0",
     {db(0, 0, "first", 2, FLAG_FILL), lit(2, 0, "|")}, {{"Annabel"}},
     "Annabel|\n\f"},
    {"indents, gaps and fills of more than 80 blanks are written in full",
     {.indent = 100, .spacing = 0, .page_size = 60}, "0",
     {lit(90, 0, "x"), db(91, 0, "first", 200, FLAG_FILL), lit(291, 0, "|")}, {{"v"}},
     blanks(190) + "xv" + blanks(199) + "|\n\f"},
    {"a line of more than 80 fields is written in full",
     {.indent = 0, .spacing = 0, .page_size = 60}, "0",
     ninety_literals(), {{"r1"}},
     times(9, "|aaaaaaaaa") + "\n\f"},
    {"a sheet without fields writes its spacing lines and counts them",
     {.indent = 4, .spacing = 1, .page_size = 2}, "0",
     {}, PEOPLE,
     "\n\f\n\f\n\f"},
};

TEST(ReportGenerator, WritesTheSheetOncePerTaggedRecord) {
  for (const LayoutCase& c : LAYOUT_CASES) {
    // A new bench per case gives a new folder, sheet and settings, so nothing carries over from
    // the case before.
    Bench b;
    b.open({.records = c.records});
    // Replaces all sheet settings at once; those a case does not name fall back to the defaults of
    // SheetSettings, not to what the empty sheet had.
    b.sheet.settings = c.settings;
    b.set("rg-add-cr", c.add_cr);
    b.place(c.fields);
    EXPECT_EQ(b.generate(), Failure::none) << c.name;
    EXPECT_EQ(b.report(), c.expected) << c.name;
    // A complete report must leave no message behind either.
    EXPECT_EQ(b.message(), "(none)") << c.name;
  }
}

// The nine plain combinations and two with an offset flag, tried on values shorter than, as long
// as and longer than the field.
TEST(ReportGenerator, TrimAndFillDecideWhatAFieldWrites) {
  const struct {
    int flags;
    const char* value;
    const char* line;
  } cases[] = {
      {FLAG_TRIM, "abcdefg", "abcde|"},
      {FLAG_FILL, "abcdefg", "abcdefg|"},
      {FLAG_FILL, "ab", "ab   |"},
      {BOTH, "ab", "ab   |"},
      {BOTH, "abcdefg", "abcde|"},
      {FLAG_TRIM, "ab", "ab|"},
      {FLAG_TRIM, "abcde", "abcde|"},
      {0, "abcdefg", "abcdefg|"},
      {0, "", "|"},
      {BOTH | FLAG_OFFSET3, "ab", "ab   |"},  // the offset changes nothing
      {FLAG_FILL | FLAG_OFFSET1, "abcdefg", "abcdefg|"},
  };
  for (const auto& c : cases) {
    Bench b;
    b.open({.records = {{c.value}}});
    b.sheet.settings.indent = 0;
    b.set("rg-add-cr", "0");
    // The bar stands right behind the field's 5 cells, so it shows where the output ended. The gap
    // before a field is counted from the end of the previous field's cells on the sheet, here 5 -
    // 5 = 0, not from what was written; so "ab" without fill gives "ab|", and "abcdefg" without
    // trim gives "abcdefg|".
    b.place({db(0, 0, "first", 5, c.flags), lit(5, 0, "|")});
    ASSERT_EQ(b.generate(), Failure::none);
    EXPECT_EQ(b.report(), std::string(c.line) + "\n\f") << "flags " << c.flags << ", value " << c.value;
  }
}

// Lengths, trim and fill count cells; what is written is the value's own
// bytes, cut only between whole characters.
TEST(ReportGenerator, TrimAndFillCountCellsAndKeepTheValuesBytes) {
  // The three CJK characters take 2 cells each. In a field of 5, two of them use 4 cells and the
  // third would end at cell 6, so it is dropped whole; fill then adds one blank for the fifth
  // cell, and without fill the bar follows at once. In a field of 1, a cluster of 2 cells does not
  // fit at all and only the fill blank is left.
  const struct {
    int flags;
    int length;
    std::string value;
    std::string line;
  } cases[] = {
      {FLAG_FILL, 8, "M\u00FCller", "M\u00FCller  |"},
      {BOTH, 5, "\u65E5\u672C\u8A9E", "\u65E5\u672C |"},  // the third would run past the end
      {FLAG_TRIM, 5, "\u65E5\u672C\u8A9E", "\u65E5\u672C|"},
      {FLAG_FILL, 5, "\u65E5\u672C\u8A9E", "\u65E5\u672C\u8A9E|"},
      {BOTH, 4, "Stra\u00DFe", "Stra|"},
      {BOTH, 6, "Stra\u00DFe", "Stra\u00DFe|"},
      {BOTH, 2, "e\u0301t\u0301x", "e\u0301t\u0301|"},  // a mark stays with its letter
      {BOTH, 4, "\x82t\x82", "\x82t\x82 |"},            // PC bytes are one cell each, unchanged
      {BOTH, 3, "ab\xE6\x97", "ab\xE6|"},                // a cut-off sequence is single bytes
      {BOTH, 3, "\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!|"},
      // Grapheme clusters, whole or not at all, in the cells terminals draw them in.
      {FLAG_FILL, 20, "\u0915\u093F", "\u0915\u093F" + std::string(18, ' ') + "|"},
      {BOTH, 3, "\U0001F469\u200D\U0001F4BB\U0001F1F3\U0001F1F4", "\U0001F469\u200D\U0001F4BB |"},
      {BOTH, 6, "\U0001F469\u200D\U0001F4BB\U0001F1F3\U0001F1F4", "\U0001F469\u200D\U0001F4BB\U0001F1F3\U0001F1F4  |"},
      {BOTH, 1, "1\uFE0F\u20E3", " |"},
      {FLAG_TRIM, 3, "a\u0915\u093F", "a\u0915\u093F|"},
      {FLAG_TRIM, 2, "a\u0915\u093F", "a|"},
  };
  for (const auto& c : cases) {
    Bench b;
    b.open({.records = {{c.value}}});
    b.sheet.settings.indent = 0;
    b.set("rg-add-cr", "0");
    // The bar's column is the field's length, so there is no gap between them and each blank
    // before the bar comes from the fill or from the value.
    b.place({db(0, 0, "first", c.length, c.flags), lit(c.length, 0, "|")});
    ASSERT_EQ(b.generate(), Failure::none);
    EXPECT_EQ(b.report(), c.line + "\n\f") << "flags " << c.flags << ", length " << c.length << ", value "
                                             << c.value;
  }
}

// A literal without text behaves like an empty value: fill still writes its 5 blanks, and without
// fill it leaves no trace on the line.
TEST(ReportGenerator, LiteralsPrintTheirTextAndALiteralWithoutTextPrintsNothing) {
  const struct {
    int flags;
    const char* text;  // nullptr: the literal has no text
    const char* line;
  } cases[] = {
      {BOTH, nullptr, "     |"},
      {FLAG_TRIM, nullptr, "|"},
      {0, nullptr, "|"},
      {BOTH, "abcdefg", "abcde|"},
      {FLAG_FILL, "abcdefg", "abcdefg|"},
      {FLAG_FILL, "ab", "ab   |"},
  };
  for (const auto& c : cases) {
    Bench b;
    b.open({.records = {{"x"}}});
    b.sheet.settings.indent = 0;
    b.set("rg-add-cr", "0");
    b.place({lit(5, 0, "|")});
    // Built by hand, because lit() measures its text and cannot take a null pointer, and because
    // the length has to stay 5 whatever the text is. It is created after the bar yet printed
    // before it, as column 0 comes before column 5.
    SheetField* f = b.sheet.create_field(0, 0, true).value_or(nullptr);
    ASSERT_NE(f, nullptr);
    f->kind = FIELD_LITERAL;
    f->length = 5;
    f->flags = static_cast<std::int16_t>(c.flags);
    f->text = c.text != nullptr ? b.sheet.keep_text(c.text).value_or(nullptr) : nullptr;
    // Printed twice, so a report that keeps what it found out keeps it right.
    ASSERT_EQ(b.generate(), Failure::none);
    ASSERT_EQ(b.generate(), Failure::none);
    EXPECT_EQ(b.report(), std::string(c.line) + "\n\f") << "flags " << c.flags << ", text "
                                                         << (c.text != nullptr ? c.text : "none");
  }
}

// With no record printed there is no page to end, so the file has no form feed either. An index
// without entries and an index whose entries are all untagged must give the same result.
TEST(ReportGenerator, NoTaggedRecordGivesAnEmptyFileThatReplacesAnOldOne) {
  const struct {
    const char* name;
    test::DatabaseSpec spec;
  } cases[] = {
      {"empty index", {.records = {}}},
      {"nothing tagged", {.records = PEOPLE, .tag_none = true}},
  };
  for (const auto& c : cases) {
    Bench b;
    b.open(c.spec);
    b.place({lit(0, 0, "Hello")});
    // Longer than the new, empty report, so old content left in place would show.
    write_file(b.base + ".rpt", "an older report");
    EXPECT_EQ(b.generate(), Failure::none) << c.name;
    EXPECT_EQ(report_file_name(b.base), b.base + ".rpt") << c.name;
    EXPECT_EQ(b.report(), "") << c.name;
    EXPECT_EQ(b.message(), "(none)") << c.name;
  }
}

// Tags belong to index positions, counted from 1, not to record numbers. Positions 1 and 3 hold
// records 2 and 1, so Bob is printed before Ann, and the entry 999 is passed over without reading
// its record.
TEST(ReportGenerator, FollowsTheIndexAndReadsOnlyTaggedRecords) {
  Bench b;
  // Position 2 names a record beyond the end of the file; it is not tagged.
  b.open({.records = PEOPLE, .index = {2, 999, 1}, .tagged = {1, 3}});
  b.sheet.settings.indent = 0;
  b.set("rg-add-cr", "0");
  b.place({db(0, 0, "first", 3)});
  EXPECT_EQ(b.generate(), Failure::none);
  EXPECT_EQ(b.report(), "Bob\nAnn\n\f");
  EXPECT_EQ(b.message(), "(none)");
}

// The count of lines on the page has to start at zero in each run. Records of 2 lines on a page of
// 3 get a page each, as 2 + 2 goes past 3; a count left over from the first run would put a form
// feed in front of the second report.
TEST(ReportGenerator, ASecondReportStartsAfresh) {
  Bench b;
  b.open({.records = PEOPLE});
  b.sheet.settings = {.indent = 0, .spacing = 0, .page_size = 3};
  b.set("rg-add-cr", "0");
  b.place({lit(0, 0, "a"), lit(0, 1, "b")});
  const std::string expected = "a\nb\n\fa\nb\n\fa\nb\n\f";
  ASSERT_EQ(b.generate(), Failure::none);
  EXPECT_EQ(b.report(), expected);
  ASSERT_EQ(b.generate(), Failure::none);
  EXPECT_EQ(b.report(), expected);
}

// The one tagged entry is position 7 and names record 2, so a generator telling the record number,
// or how many records it has printed, would give 2 or 1 instead of 7. The six untagged entries
// before it are not told.
TEST(ReportGenerator, ProgressGivesTheIndexPositionOfEachTaggedRecord) {
  Bench b;
  b.open({.records = PEOPLE, .index = {3, 3, 3, 3, 3, 3, 2}, .tagged = {7}});
  b.sheet.settings.indent = 0;
  b.set("rg-add-cr", "0");
  b.place({db(0, 0, "first", 3)});
  ASSERT_EQ(b.generate(), Failure::none);
  EXPECT_EQ(b.report(), "Bob\n\f");
  EXPECT_EQ(b.progress, (std::vector<int>{REPORT_STARTED, 7}));
}

// The start is told once the report file exists, before it is known whether there is a record to
// print.
TEST(ReportGenerator, AnEmptyIndexStillTellsTheStart) {
  Bench b;
  b.open({.records = {}});
  ASSERT_EQ(b.generate(), Failure::none);
  EXPECT_EQ(b.progress, (std::vector<int>{REPORT_STARTED}));
}

// Covers a name the catalogue lacks and a field with no name at all; both have to end with the
// same message.
TEST(ReportGenerator, AnUnknownFieldNameStopsWithTheLineWrittenSoFar) {
  const char* names[] = {"nosuch", nullptr};
  for (const char* name : names) {
    SCOPED_TRACE(name != nullptr ? name : "no name");
    Bench b;
    b.open({.records = PEOPLE});
    b.set("rg-add-cr", "0");
    b.place({lit(0, 0, "A"), db(2, 0, name, 3), lit(6, 0, "B"), lit(0, 1, "C")});
    // The line breaks off at the unknown field: 4 blanks of default indent, "A", and the one blank
    // between column 1 and column 2. No line end follows, and "B", "C" and the other records are
    // not written.
    EXPECT_EQ(b.generate(), Failure::part_way);
    // The page holds the record's two lines, so the last page is ended.
    EXPECT_EQ(b.report(), "    A \f");
    EXPECT_EQ(b.message(), "unknown field name in sheet");
    EXPECT_EQ(b.progress, (std::vector<int>{REPORT_STARTED, 1}));
  }
}

// The second entry cannot be read as a record, so Bob at the third entry is not reached although
// his record is sound. Position 2 is in the progress because a record is told before it is read.
TEST(ReportGenerator, ARecordBeyondTheFileOrRecord0IsADatabaseReadError) {
  // Record 0 is the header block, which the file holds whole: never printed as a record.
  for (std::uint16_t bad : {50, 0}) {
    Bench b;
    b.open({.records = PEOPLE, .index = {1, bad, 2}});
    b.sheet.settings.indent = 0;
    b.set("rg-add-cr", "0");
    b.place({db(0, 0, "first", 3)});
    EXPECT_EQ(b.generate(), Failure::part_way) << bad;
    // Ann's line is already on the page, so the page is still closed with a form feed after the
    // failure.
    EXPECT_EQ(b.report(), "Ann\n\f") << bad;
    EXPECT_EQ(b.message(), "Database read error") << bad;
    EXPECT_EQ(b.progress, (std::vector<int>{REPORT_STARTED, 1, 2})) << bad;
  }
}

// The stray bytes do not make up a valid entry, and the generator must report that instead of
// taking it for the end of the index. Whether a form feed follows depends on the page: two printed
// lines get one, an empty page none.
TEST(ReportGenerator, ABrokenIndexEntryIsAnIndexReadError) {
  const struct {
    const char* name;
    std::string index;
    std::string expected;
  } cases[] = {
      {"after two records: the last page is ended", test::index_bytes({1, 2}) + "xxxxx", "Ann\nBob\n\f"},
      {"as the first entry: nothing on the page, no form feed", "xxxxx", ""},
  };
  for (const auto& c : cases) {
    Bench b;
    // The second argument puts the case's raw bytes in place of the index that was written with
    // the database.
    b.open({.records = PEOPLE}, &c.index);
    b.sheet.settings.indent = 0;
    b.set("rg-add-cr", "0");
    b.place({db(0, 0, "first", 3)});
    EXPECT_EQ(b.generate(), Failure::part_way) << c.name;
    EXPECT_EQ(b.report(), c.expected) << c.name;
    EXPECT_EQ(b.message(), "Index read error") << c.name;
  }
}

// A read of the index that fails, at the start or between two entries, is
// never the end of the index.
TEST(ReportGenerator, AnIndexThatCannotBeReadIsAnIndexReadError) {
  // Failing read 1 breaks the run at its start, failing read 2 after reading has begun.
  for (int failing_read : {1, 2}) {
    Bench b;
    b.open({.records = PEOPLE});
    test::FaultyFiles faulty(b.posix);
    faulty.fail(test::FileOp::read, failing_read);
    // Attached again after open(), which had attached sound files. Only the index comes through
    // the faulty files; the records stay readable, so the error can come from the index alone.
    b.records.attach(b.posix.open_read(b.base + ".db").value_or(nullptr),
                     faulty.open_read(b.base + ".x").value_or(nullptr));
    b.place({lit(0, 0, "Hello")});
    EXPECT_EQ(b.generate(), Failure::part_way) << "read no. " << failing_read;
    EXPECT_EQ(b.message(), "Index read error");
  }
}

// What stands at the report's name is replaced by the new report, never
// written through or waited for; an earlier report's mode stays.
TEST(ReportGenerator, WhatStandsAtTheReportsNameIsReplacedAndNeverWrittenThrough) {
  // A link would lead the writes to another file, and opening a FIFO for writing waits for a
  // reader. Both tests only pass if the generator puts a new file in the name's place instead of
  // opening what is there.
  enum class Planted { link, fifo, report };
  const struct {
    const char* what;
    Planted planted;
  } cases[] = {{"a link", Planted::link}, {"a FIFO", Planted::fifo}, {"an earlier report", Planted::report}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    b.open({.records = PEOPLE});
    b.place({lit(0, 0, "Hello")});
    const std::string name = b.base + ".rpt";
    // The target of the planted link. It is created in all three cases, which keeps the file count
    // at the end the same.
    const std::string victim = b.dir.file("victim");
    write_file(victim, "not to be touched");
    switch (c.planted) {
      case Planted::link: std::filesystem::create_symlink(victim, name); break;
      case Planted::fifo: ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); break;
      case Planted::report:
        write_file(name, "old");
        // A mode narrower than usual, so that keeping it can be told from creating a file with the
        // default mode.
        ASSERT_EQ(::chmod(name.c_str(), 0600), 0);
        break;
    }
    ASSERT_EQ(b.generate(), Failure::none) << b.message();
    struct stat st {};
    // lstat() looks at the name itself; stat() would follow a link that was left in place and find
    // a regular file behind it.
    ASSERT_EQ(::lstat(name.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    if (c.planted == Planted::report) {
      EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    EXPECT_EQ(b.report(), "    Hello\r\n    Hello\r\n    Hello\r\n\f");
    EXPECT_EQ(read_file(victim), "not to be touched");
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(b.dir.path()), {}), 5);
  }

  Bench folder;
  folder.open({.records = PEOPLE});
  // A folder cannot be replaced by a file, so the run ends before any report exists, with the
  // message used for other files that cannot be created.
  std::filesystem::create_directory(folder.base + ".rpt");
  EXPECT_EQ(folder.generate(), Failure::not_created);
  EXPECT_EQ(folder.message(), "Cannot open report file");
}

TEST(ReportGenerator, AReportFileThatCannotBeCreated) {
  Bench b;
  b.open({.records = PEOPLE});
  b.place({lit(0, 0, "Hello")});
  // Changed after open(), so the database stays attached and only the path of the report leads
  // into a folder that does not exist.
  b.base = b.dir.file("missing/people");
  EXPECT_EQ(b.generate(), Failure::not_created);
  EXPECT_EQ(b.message(), "Cannot open report file");
  EXPECT_EQ(b.last.reason(), "No such file or directory");
  EXPECT_EQ(report_file_name(b.base), b.base + ".rpt");
  EXPECT_FALSE(test::file_exists(b.base + ".rpt"));
  // The start is told only after the file could be created, so a caller's progress display is not
  // begun for a report that never starts.
  EXPECT_TRUE(b.progress.empty());  // no start either
}

// The position told last shows when a failure was noticed. Small reports stay in the buffer, so
// all three records are told before the flush or the close fails; two very wide lines fill the
// buffer while record 1 is being printed.
TEST(ReportGenerator, AFailedWriteStopsTheReport) {
  const std::string broken_index = test::index_bytes({1, 2}) + "xxxxx";
  const struct {
    const char* name;
    bool fail_writes;
    bool fail_close;
    int indent;
    const std::string* index;
    int last_record;
    const char* message;
  } cases[] = {
      // Two lines of 32,767 indent blanks overflow the buffer within the first record.
      {"writes fail within the first record", true, false, 32767, nullptr, 1, "Cannot write report file"},
      {"writes fail at the final flush", true, false, 4, nullptr, 3, "Cannot write report file"},
      {"the close fails", false, true, 4, nullptr, 3, "Cannot write report file"},
      {"an earlier failure keeps its message", true, false, 4, &broken_index, 2, "Index read error"},
  };
  for (const auto& c : cases) {
    // Declared before the bench, which keeps a reference to it.
    FullDiskFiles full(c.fail_writes, c.fail_close);
    Bench b(&full);
    b.open({.records = PEOPLE}, c.index);
    // 32767 is the largest indent a 16-bit field holds; two such lines come to 65,534 blanks.
    b.sheet.settings.indent = static_cast<std::int16_t>(c.indent);
    b.place({lit(0, 0, "Hello"), lit(0, 1, "World")});
    EXPECT_EQ(b.generate(), Failure::part_way) << c.name;
    // The first failure decides the message: with the broken index the flush fails as well, but
    // "Index read error" stays.
    EXPECT_EQ(b.message(), c.message) << c.name;
    // back() needs at least one entry, so an empty list has to stop the test here.
    ASSERT_FALSE(b.progress.empty()) << c.name;
    EXPECT_EQ(b.progress.back(), c.last_record) << c.name;
  }
}

// A file that keeps what is written to it in memory.
class MemoryFile : public File {
 public:
  // Reading and seeking fail, so the report has to arrive through write() alone, in order from the
  // first byte.
  Result<std::size_t> read(void*, std::size_t) override { return Outcome::failed(); }
  Outcome write(const void* data, std::size_t count) override {
    // A write after the close is refused, so it would turn the outcome into a failure instead of
    // slipping into `bytes`.
    if (closed) return Outcome::failed();
    bytes.append(static_cast<const char*>(data), count);
    return {};
  }
  Outcome seek(std::uint32_t) override { return Outcome::failed(); }
  Outcome sync() override { return {}; }
  Outcome close() override {
    closed = true;
    return {};
  }
  std::optional<FileIdentity> identity() override { return std::nullopt; }

  std::string bytes;
  bool closed = false;
};

// The same sheet is printed three times from one bench, to the database's own report file, to a
// named file and to an open file. Equal bytes also show that each run goes through the index from
// its start again.
TEST(ReportGenerator, ANamedFileAndAnOpenFileGetTheBytesOfTheDatabasesReportFile) {
  Bench b;
  b.open({.records = PEOPLE, .tagged = {1, 3}});
  b.sheet.settings.spacing = 1;
  b.place({db(0, 0, "first", 4), db(5, 0, "town", 5), lit(0, 1, "-")});
  ASSERT_EQ(b.generate(), Failure::none);
  // The spacing line holds only its line end, without the indent. "Ann " fills 4 cells, the gap
  // from column 4 to 5 adds one blank, and "Oslo " fills 5 cells. Record 2 is not tagged, so Cy
  // follows Ann.
  const std::string expected = "\r\n    Ann  Oslo \r\n    -\r\n\r\n    Cy   Kiev \r\n    -\r\n\f";
  ASSERT_EQ(b.report(), expected);

  const std::string named = b.dir.file("elsewhere.txt");
  // Called without a progress function, which is therefore optional here.
  Outcome to_name = b.generator.generate_report_to(named, b.base + ".db", report_line_end(b.settings));
  EXPECT_EQ(to_name.failure(), Failure::none);
  EXPECT_EQ(to_name.message(), "");
  EXPECT_EQ(read_file(named), expected);

  MemoryFile open_file;
  std::vector<int> told;
  Outcome to_file = b.generator.write_report(open_file, report_line_end(b.settings),
                                             [&told](int position) { told.push_back(position); });
  EXPECT_EQ(to_file.failure(), Failure::none);
  EXPECT_EQ(to_file.message(), "");
  EXPECT_EQ(open_file.bytes, expected);
  // write_report() closes the file it is given, so its caller must not write to it afterwards.
  EXPECT_TRUE(open_file.closed);
  EXPECT_EQ(told, (std::vector<int>{REPORT_STARTED, 1, 3}));
}

// The same message and reason as for the database's own report file, and nothing is left at the
// name.
TEST(ReportGenerator, ANamedFileThatCannotBeCreated) {
  Bench b;
  b.open({.records = PEOPLE});
  b.place({lit(0, 0, "Hello")});
  const std::string named = b.dir.file("missing/report.txt");
  Outcome outcome = b.generator.generate_report_to(named, b.base + ".db", LineEnd::lf);
  EXPECT_EQ(outcome.failure(), Failure::not_created);
  EXPECT_EQ(outcome.message(), "Cannot open report file");
  EXPECT_EQ(outcome.reason(), "No such file or directory");
  EXPECT_FALSE(test::file_exists(named));
}

}  // namespace
}  // namespace mivo
