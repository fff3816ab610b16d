// Tests for an import that ends at any moment: every reader then finds the
// earlier database whole or the new one whole, and the next import puts the
// new one in place.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "db/database_replacement.h"
#include "db/open_database.h"
#include "mkdb/mkdb_command.h"
#include "select/select_command.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// The bytes of a database's three files; nothing for a file that is not there.
using Files3 = std::array<std::optional<std::string>, 3>;
constexpr std::array<const char*, 3> SUFFIXES = {".db", ".x", ".tg"};

Files3 files_of(const std::string& base) {
  Files3 bytes;
  for (std::size_t i = 0; i < SUFFIXES.size(); ++i) {
    if (test::file_exists(base + SUFFIXES[i])) bytes[i] = read_file(base + SUFFIXES[i]);
  }
  return bytes;
}

// The bytes of the files a reader takes for the database.
Files3 read_as_the_database(const std::string& base) {
  PosixFiles files;
  const CurrentFiles current = current_database_files(files, base);
  Files3 bytes;
  const std::array<const std::string*, 3> names{&current.database, &current.index, &current.tags};
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (test::file_exists(*names[i])) bytes[i] = read_file(*names[i]);
  }
  return bytes;
}

// The names in the folder that are neither a database's files nor the scenario's.
std::vector<std::string> left_over(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (name != "db.db" && name != "db.x" && name != "db.tg" && name != "db.lock" && name.find(".csv") == std::string::npos) {
      names.push_back(name);
    }
  }
  return names;
}

// The same bytes with every generation mark blanked out.
Files3 without_marks(Files3 bytes) {
  const std::string blank(24, '-');
  if (bytes[0] && bytes[0]->size() >= 1024) bytes[0]->replace(1000, 24, blank);
  if (bytes[1]) {
    for (std::size_t at = 0; at + 32 <= bytes[1]->size(); at += 32) bytes[1]->replace(at, 24, blank);
  }
  if (bytes[2] && bytes[2]->size() >= 536) bytes[2]->replace(512, 24, blank);
  return bytes;
}

// A CSV file of two fields and this many records.
std::string csv_of(const std::string& first_row, int records) {
  std::string csv = first_row + "\n";
  for (int r = 1; r <= records; ++r) csv += "value " + std::to_string(r) + ",other " + std::to_string(r) + "\n";
  return csv;
}

int import(Files& files, const std::string& csv_file, const std::string& base,
           const std::vector<std::string>& options = {}) {
  std::ostringstream out;
  std::ostringstream err;
  std::vector<std::string> args = options;
  args.push_back(csv_file);
  args.push_back(base);
  return mkdb::run_mkdb(args, out, err, files, false);
}

// What stands in the folder before the import.
enum class Before { nothing, unmarked, imported };
struct Scenario {
  const char* what;
  Before before;
  int old_records;
  int new_records;
};

// Lays out the scenario's earlier database as dir/db and its new CSV file as dir/new.csv.
void lay_out(const TempDir& dir, const Scenario& s) {
  const std::string base = dir.file("db");
  if (s.before == Before::unmarked) {
    test::DatabaseSpec spec{.fields = {"old"}};
    for (int r = 0; r < s.old_records; ++r) spec.records.push_back({"old " + std::to_string(r)});
    test::write_database(base, spec);
  } else if (s.before == Before::imported) {
    write_file(dir.file("old.csv"), csv_of("old,town", s.old_records));
    PosixFiles files;
    ASSERT_EQ(import(files, dir.file("old.csv"), base), mkdb::EXIT_DONE);
  }
  write_file(dir.file("new.csv"), csv_of("name,city", s.new_records));
}

TEST(InterruptedImportTest, EndingAtAnyStepLeavesTheEarlierDatabaseOrTheNewOneForEveryReader) {
  const Scenario scenarios[] = {
      {"no database before", Before::nothing, 0, 2},
      {"smaller import over a larger unmarked database", Before::unmarked, 5, 2},
      {"smaller import over a larger import", Before::imported, 5, 2},
      {"larger import over a smaller import", Before::imported, 2, 5},
      {"import without records over an import", Before::imported, 3, 0},
      {"import over an import without records", Before::imported, 0, 3},
  };
  for (const Scenario& s : scenarios) {
    // A whole run first: how many file operations it makes, and what it writes.
    TempDir clean_dir;
    lay_out(clean_dir, s);
    const Files3 old_files = files_of(clean_dir.file("db"));
    PosixFiles real;
    test::FaultyFiles counting(real);
    ASSERT_EQ(import(counting, clean_dir.file("new.csv"), clean_dir.file("db")), mkdb::EXIT_DONE) << s.what;
    const int steps = counting.total_calls();
    const Files3 new_files = files_of(clean_dir.file("db"));

    std::set<std::string> seen;
    for (int k = 0; k < steps; ++k) {
      const std::string where = std::string(s.what) + ", ended after " + std::to_string(k) + " operations";
      TempDir dir;
      lay_out(dir, s);
      const std::string base = dir.file("db");
      test::FaultyFiles ending(real);
      ending.end_process_after(k);
      EXPECT_THROW(import(ending, dir.file("new.csv"), base), test::ProcessEnded) << where;

      Catalogue catalogue;
      RecordAccess records;
      Outcome failure = open_database(real, base, catalogue, records);
      records.close();
      const Files3 read = read_as_the_database(base);
      if (read == old_files) {
        seen.insert("old");
        // Only where there was no database before is there none to open.
        EXPECT_EQ(failure.message(), s.before == Before::nothing ? "could not open database" : "") << where;
      } else {
        seen.insert("new");
        EXPECT_TRUE(read == new_files) << where;
        EXPECT_EQ(failure.message(), "") << where;
      }

      // The next import puts whatever was left in place or away.
      ASSERT_EQ(import(real, dir.file("new.csv"), base), mkdb::EXIT_DONE) << where;
      EXPECT_EQ(open_database(real, base, catalogue, records).message(), "") << where;
      EXPECT_TRUE(without_marks(files_of(base)) == without_marks(new_files)) << where;
      EXPECT_EQ(left_over(dir), std::vector<std::string>{}) << where;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"old", "new"})) << s.what;
  }
}

TEST(InterruptedImportTest, AnAppendEndedAtAnyStepLeavesTheOldDatabaseOrTheNewOneForEveryReader) {
  const struct {
    const char* what;
    bool selected;  // the old database's index reordered and tagged by mivo_select
  } scenarios[] = {{"records added to an import", false}, {"records added to a selection", true}};
  const auto lay_out_old = [](const TempDir& dir, bool selected) {
    PosixFiles files;
    write_file(dir.file("old.csv"), csv_of("name,city", 4));
    ASSERT_EQ(import(files, dir.file("old.csv"), dir.file("db"), {"--tag", "none"}), mkdb::EXIT_DONE);
    if (selected) {
      std::ostringstream out;
      std::ostringstream err;
      ASSERT_EQ(select::run_select({"--sort", "name:desc", "--limit", "2", dir.file("db")}, out, err, files, false),
                select::EXIT_DONE)
          << err.str();
    }
    write_file(dir.file("new.csv"), "city,name\nKyiv,Dan\nBern,Eve\nLima,Fay\n");
    write_file(dir.file("none.csv"), "name,city\n");
  };
  const std::vector<std::string> tag_all = {"--append", "--tag", "all"};
  for (const auto& s : scenarios) {
    TempDir clean_dir;
    lay_out_old(clean_dir, s.selected);
    const Files3 old_files = files_of(clean_dir.file("db"));
    PosixFiles real;
    test::FaultyFiles counting(real);
    ASSERT_EQ(import(counting, clean_dir.file("new.csv"), clean_dir.file("db"), tag_all), mkdb::EXIT_DONE) << s.what;
    const int steps = counting.total_calls();
    const Files3 new_files = files_of(clean_dir.file("db"));
    ASSERT_FALSE(without_marks(new_files) == without_marks(old_files));

    std::set<std::string> seen;
    for (int k = 0; k < steps; ++k) {
      const std::string where = std::string(s.what) + ", ended after " + std::to_string(k) + " operations";
      TempDir dir;
      lay_out_old(dir, s.selected);
      const std::string base = dir.file("db");
      test::FaultyFiles ending(real);
      ending.end_process_after(k);
      EXPECT_THROW(import(ending, dir.file("new.csv"), base, tag_all), test::ProcessEnded) << where;

      Catalogue catalogue;
      RecordAccess records;
      EXPECT_EQ(open_database(real, base, catalogue, records).message(), "") << where;
      records.close();
      const Files3 read = read_as_the_database(base);
      if (read == old_files) {
        seen.insert("old");
        // Made again, the append gives the new database, marks and all.
        ASSERT_EQ(import(real, dir.file("new.csv"), base, tag_all), mkdb::EXIT_DONE) << where;
        EXPECT_TRUE(files_of(base) == new_files) << where;
      } else {
        seen.insert("new");
        EXPECT_TRUE(read == new_files) << where;
        // The next writer, adding nothing, puts the new database in place.
        ASSERT_EQ(import(real, dir.file("none.csv"), base, {"--append"}), mkdb::EXIT_DONE) << where;
        EXPECT_TRUE(without_marks(files_of(base)) == without_marks(new_files)) << where;
      }
      EXPECT_EQ(open_database(real, base, catalogue, records).message(), "") << where;
      EXPECT_EQ(left_over(dir), std::vector<std::string>{}) << where;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"old", "new"})) << s.what;
  }
}

}  // namespace
}  // namespace mivo
