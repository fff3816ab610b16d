// Tests for an import that ends at any moment: the program then finds the
// earlier database whole, the new one whole, or files it refuses to open, and
// the next import makes the new one whole.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "db/open_database.h"
#include "mkdb/mkdb_command.h"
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

int import(Files& files, const std::string& csv_file, const std::string& base) {
  std::ostringstream out;
  std::ostringstream err;
  return mkdb::run_mkdb(files, {csv_file, base}, out, err);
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

const std::set<std::string_view> FATAL_MESSAGES = {"could not open database", "corrupt database", "missing index",
                                                   "missing tag file", "invalid tag file"};

TEST(InterruptedImportTest, EndingAtAnyStepLeavesOneWholeDatabaseOrFilesTheProgramRefuses) {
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

    std::set<int> refused_after_renames;
    for (int k = 0; k < steps; ++k) {
      const std::string where = std::string(s.what) + ", ended after " + std::to_string(k) + " operations";
      TempDir dir;
      lay_out(dir, s);
      const std::string base = dir.file("db");
      test::FaultyFiles ending(real);
      ending.end_process_after(k);
      EXPECT_THROW(import(ending, dir.file("new.csv"), base), test::ProcessEnded) << where;
      const int renamed = ending.calls(test::FileOp::rename);

      Catalogue catalogue;
      RecordAccess records;
      std::optional<std::string_view> failure = open_database(real, base, catalogue, records);
      records.close();
      const Files3 left = files_of(base);
      if (failure) {
        EXPECT_TRUE(FATAL_MESSAGES.count(*failure)) << where << ": " << *failure;
        if (renamed > 0) refused_after_renames.insert(renamed);
      } else {
        EXPECT_TRUE(left == old_files || left == new_files) << where << ", " << renamed << " files renamed";
      }

      // The next import mends whatever was left.
      ASSERT_EQ(import(real, dir.file("new.csv"), base), mkdb::EXIT_DONE) << where;
      EXPECT_EQ(open_database(real, base, catalogue, records).value_or(""), "") << where;
      EXPECT_TRUE(without_marks(files_of(base)) == without_marks(new_files)) << where;
    }
    // Between the first and the second rename, and between the second and the
    // third, the program refuses what it finds.
    EXPECT_EQ(refused_after_renames, (std::set<int>{1, 2})) << s.what;
  }
}

}  // namespace
}  // namespace mivo
