// Tests that no stored sheet is lost when a store ends part way, by a failure or by the process ending.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/settings.h"
#include "db/catalogue.h"
#include "sheet/sheet.h"
#include "store/sheet_format.h"
#include "store/sheet_list.h"
#include "store/sheet_store.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::FileOp;
using test::sheet_block;

// The sheet storage of one start of the program on the sheets file at a path.
struct Shelf {
  explicit Shelf(const std::string& sheets_file) : store(files, sheet, list, sheets_file) {
    // The header bytes go in before build() is called. memcpy checks no size, so the block must
    // fit the header. "name" has to be among the columns: ALPHA has a database field of that name,
    // and a field whose name is not in the catalogue is written back as [].
    std::string block = test::header_block({"name", "city"});
    std::memcpy(catalogue.header().data(), block.data(), block.size());
    catalogue.build();
    sheet.start_empty_sheet();
    files.only_for(sheets_file);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.emplace_back(list.name(i));
    return out;
  }
  // The block of a sheet as it loads, or "" when it does not load cleanly.
  std::string loaded(const std::string& name) {
    // Loading replaces the sheet in memory, so a call also changes what a later store_current()
    // would write. The text is built from the loaded sheet, not from the file's bytes, so equality
    // with a block shows that it survives the round trip.
    return store.load_named(name).message().empty() ? sheet_block_text(name, sheet) : "";
  }

  // Members are constructed in this order, whatever the initialiser list says: sheet needs the
  // catalogue and the settings, files needs posix, and store comes last because it is given files,
  // sheet and list.
  Settings settings;
  Catalogue catalogue;
  Sheet sheet{catalogue, settings.number(NumberSetting::rg_default_flags)};
  SheetList list;
  PosixFiles posix;
  test::FaultyFiles files{posix};
  SheetStore store;
};

const std::string ALPHA = sheet_block("Alpha", {4, 72, 0, 60, 0}, {{0, 0, 0, 5, 24, "alpha"}, {0, 1, 1, 8, 24, "name"}});
const std::string CUR = sheet_block("Cur", {1, 60, 0, 50, 1}, {{0, 0, 0, 9, 24, "as stored"}});
const std::string BETA = sheet_block("Beta", {0, 80, 2, 20, 0}, {{5, 3, 0, 4, 24, "beta"}});
// Field lines enough to take several buffers.
std::string filler() {
  std::string lines;
  for (int i = 0; i < 120; ++i) lines += "0 " + std::to_string(i % 60) + " 0 0 24 [filler line " + std::to_string(i) + "]\n";
  return lines;
}
const std::string BIG = sheet_block("Big", {4, 72, 0, 60, 0}) + filler();
// "Cur" stands ahead of the long block and "Beta" behind it, so a copy that stopped early, after
// leaving out "Cur" or within "Big", would show as a lost "Beta".
const std::string BEFORE = ALPHA + CUR + BIG + BETA;

// Without a sheets file (a store of an earlier version ended between its
// renames), the work file is read, and the scan says so.
TEST(SheetsRecoveryTest, WithoutASheetsFileTheWorkFileIsListedAndLoaded) {
  test::TempDir dir;
  test::write_file(dir.file("db.rs-"), ALPHA + CUR);
  Shelf shelf(dir.file("db.rs"));
  EXPECT_EQ(shelf.store.scan_sheet_names().message(), "Sheets file missing -- read from the work file .rs-");
  EXPECT_EQ(shelf.names(), (std::vector<std::string>{"Alpha", "Cur"}));
  EXPECT_EQ(shelf.loaded("Cur"), CUR);
}

TEST(SheetsRecoveryTest, TheSheetsFileAndTheWorkFileAreNamedAfterTheDatabase) {
  EXPECT_EQ(sheets_file_name("data/shop"), "data/shop.rs");
  PosixFiles files;
  Settings settings;
  Catalogue catalogue;
  Sheet sheet{catalogue, settings.number(NumberSetting::rg_default_flags)};
  SheetList list;
  SheetStore store(files, sheet, list, sheets_file_name("data/shop"));
  EXPECT_EQ(store.work_file_name(), "data/shop.rs-");
}

TEST(SheetsRecoveryTest, TheStoredFileIsTheWorkFileOnlyWhenNoSheetsFileIsThere) {
  const struct {
    const char* name;
    bool sheets_file;
    bool work_file;
    const char* stored;
  } cases[] = {
      {"both", true, true, "db.rs"},
      {"the sheets file alone", true, false, "db.rs"},
      {"the work file alone", false, true, "db.rs-"},
      {"neither", false, false, "db.rs"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    if (c.sheets_file) test::write_file(dir.file("db.rs"), ALPHA);
    if (c.work_file) test::write_file(dir.file("db.rs-"), CUR);
    Shelf shelf(dir.file("db.rs"));
    EXPECT_EQ(shelf.store.stored_file_name(), dir.file(c.stored)) << c.name;
  }
}

TEST(SheetsRecoveryTest, AStoreWithOnlyAWorkFileKeepsItAndWritesTheSheetsFileFromIt) {
  for (bool drop : {false, true}) {
    test::TempDir dir;
    test::write_file(dir.file("db.rs-"), ALPHA + CUR + BETA);
    Shelf shelf(dir.file("db.rs"));
    shelf.store.scan_sheet_names();
    shelf.store.load_named("Cur");
    shelf.sheet.settings.width = 33;
    ASSERT_TRUE((drop ? shelf.store.drop_sheet("Alpha") : shelf.store.store_current()).ok()) << drop;
    // The width changed in memory, from 60 to 33, reaches the file through store_current(); a drop
    // copies "Cur" as it was stored.
    const std::string stored = sheet_block("Cur", {1, 33, 0, 50, 1}, {{0, 0, 0, 9, 24, "as stored"}});
    EXPECT_EQ(test::read_file(dir.file("db.rs")), drop ? CUR + BETA : stored + ALPHA + BETA) << drop;
    EXPECT_EQ(test::read_file(dir.file("db.rs-")), ALPHA + CUR + BETA) << drop;
    EXPECT_FALSE(test::file_exists(dir.file("db.rs+"))) << drop;
  }
}

TEST(SheetsRecoveryTest, ASheetsFileThatIsThereButCannotBeReadIsNeverReplaced) {
  test::TempDir dir;
  test::write_file(dir.file("db.rs"), BEFORE);
  test::write_file(dir.file("db.rs-"), ALPHA);
  Shelf shelf(dir.file("db.rs"));
  shelf.sheet.name = "Cur";
  // The first open for reading fails although the file is there. If that were taken for a missing
  // file, the store would go on from the work file, which has only "Alpha", and "Big" and "Beta"
  // would be gone.
  shelf.files.fail(FileOp::open_read, 1);
  const Outcome stored = shelf.store.store_current();
  EXPECT_FALSE(stored.ok());
  EXPECT_EQ(stored.message(), "OOPS! Failed to reopen workfile (could not save)");
  EXPECT_EQ(test::read_file(dir.file("db.rs")), BEFORE);
  EXPECT_EQ(test::read_file(dir.file("db.rs-")), ALPHA);
}

TEST(SheetsRecoveryTest, ANameEndingInCrIsNotListedAndItsBlockStays) {
  test::TempDir dir;
  const std::string odd_fields = "4 72 0 60 0\n0 0 0 3 24 [odd]\n";
  // Just one CR belongs to the line end, so the name read is "odd" with a CR still at its end.
  test::write_file(dir.file("db.rs"), "\x01odd\r\r\n" + odd_fields + ALPHA);
  Shelf shelf(dir.file("db.rs"));
  shelf.store.scan_sheet_names();
  // Stored again its marker would lose the CR and name another sheet.
  EXPECT_EQ(shelf.names(), (std::vector<std::string>{"Alpha"}));
  shelf.store.load_named("Alpha");
  ASSERT_TRUE(shelf.store.store_current().ok());
  // Its block is copied as it is, marker line and all.
  EXPECT_EQ(test::read_file(dir.file("db.rs")), ALPHA + "\x01odd\r\r\n" + odd_fields);
}

// An empty string means that the file is not made at all, so a scenario cannot ask for an empty
// file.
struct Scenario {
  const char* what;
  std::string sheets;  // "" for no sheets file
  std::string work;    // "" for no work file
  bool drop;           // drop "Beta" instead of storing "Cur"
};

// "an older backup" holds no block: a start that read the work file while the sheets file was
// there would find no sheets and fail the checks.
const std::vector<Scenario> SCENARIOS = {
    {"store over a file", BEFORE, "an older backup\n", false},
    {"drop from a file", BEFORE, "", true},
    {"store without any file", "", "", false},
    {"store with only a work file", "", BEFORE, false},
};

void lay_out(const test::TempDir& dir, const Scenario& s) {
  if (!s.sheets.empty()) test::write_file(dir.file("db.rs"), s.sheets);
  if (!s.work.empty()) test::write_file(dir.file("db.rs-"), s.work);
}

// The rewrite of a scenario on a fresh start: "Cur" loaded and changed.
Outcome rewrite(Shelf& shelf, const Scenario& s) {
  shelf.store.scan_sheet_names();
  shelf.store.load_named("Cur");
  // Needed in the scenario without any file, where there is no "Cur" to load.
  shelf.sheet.name = "Cur";
  SheetField* f = shelf.sheet.create_field(2, 7, true).value_or(nullptr);
  f->text = shelf.sheet.keep_text("changed").value_or(nullptr);
  f->length = 7;
  return s.drop ? shelf.store.drop_sheet("Beta") : shelf.store.store_current();
}

// A clean run counts the file operations of the rewrite. The rewrite is then repeated in a fresh
// folder for each k from 0 to that count, ended after k operations, and two later starts check
// what the files hold.
TEST(SheetsRecoveryTest, TheProcessEndingAtAnyStepOfAStoreLosesNoSheet) {
  for (const Scenario& s : SCENARIOS) {
    test::TempDir clean_dir;
    lay_out(clean_dir, s);
    Shelf clean(clean_dir.file("db.rs"));
    ASSERT_EQ(rewrite(clean, s).message(), "") << s.what;
    // Read before loaded() below, whose own file operations are not part of the rewrite.
    const int steps = clean.files.total_calls();
    ASSERT_GT(steps, 5) << s.what;
    // For a drop this equals CUR, as the changed field is never written to the file.
    const std::string changed_cur = clean.loaded("Cur");
    const bool had_sheets = !s.sheets.empty() || !s.work.empty();

    for (int k = 0; k <= steps; ++k) {
      const std::string where = std::string(s.what) + ", ended after " + std::to_string(k) + " operations";
      test::TempDir dir;
      lay_out(dir, s);
      {
        // The inner block destroys this shelf before the next start opens the same files.
        Shelf ending(dir.file("db.rs"));
        ending.files.end_process_after(k);
        try {
          rewrite(ending, s);
          // Reached only when the rewrite ran to its end, which must happen just for k equal to
          // steps; for a smaller k, ProcessEnded has to be thrown.
          ASSERT_EQ(k, steps) << where;
        } catch (const test::ProcessEnded&) {
        }
      }
      // The next start finds every sheet, the stored one as before or as stored.
      Shelf next(dir.file("db.rs"));
      next.store.scan_sheet_names();
      std::vector<std::string> names = next.names();
      if (had_sheets) {
        for (const char* name : {"Alpha", "Big"}) {
          EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << where << ": " << name;
        }
        EXPECT_EQ(next.loaded("Alpha"), ALPHA) << where;
        const std::string cur = next.loaded("Cur");
        // Either whole version will do, as the ending may fall before or after the new file takes
        // its place; a mix of both, or a load that fails and gives "", will not.
        EXPECT_TRUE(cur == CUR || cur == changed_cur) << where << ": " << cur;
        if (!s.drop) {
          EXPECT_EQ(next.loaded("Beta"), BETA) << where;
        }
      }
      // A store on that start keeps them all, and so does the start after it.
      next.store.load_named("Alpha");
      const Outcome stored = next.store.store_current();
      ASSERT_TRUE(stored.ok()) << where << ": " << stored.message();
      Shelf after(dir.file("db.rs"));
      after.store.scan_sheet_names();
      if (had_sheets) {
        EXPECT_EQ(after.loaded("Alpha"), ALPHA) << where;
        const std::string cur = after.loaded("Cur");
        EXPECT_TRUE(cur == CUR || cur == changed_cur) << where << ": " << cur;
        // Checked for a clean load alone, not byte for byte like "Alpha".
        EXPECT_NE(after.loaded("Big"), "") << where;
      } else {
        const std::string cur = after.loaded("Cur");
        // With no file at the start, "" is right when the ended run had not yet stored "Cur".
        EXPECT_TRUE(cur == "" || cur == changed_cur) << where << ": " << cur;
      }
    }
  }
}

}  // namespace
}  // namespace mivo
