// Tests that a rewrite of the sheets file loses nothing when a file operation fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "store_world.h"

namespace mivo {
namespace {

using test::FieldLine;
using test::FileOp;
using test::sheet_block;
using test::StoreWorld;
using test::write_file;

// Blocks large enough that reading and writing each take several buffers.
std::string many_fields_block(const std::string& name) {
  std::vector<FieldLine> lines;
  for (int i = 0; i < 40; ++i) lines.push_back({(i % 4) * 18, i / 4, 0, 14, 24, name + " field " + std::to_string(i)});
  return sheet_block(name, {4, 72, 0, 60, 0}, lines);
}

// "Cur" stands between two large blocks, so a store must carry over what lies on both sides of it,
// while a drop of "Beta" must cut the last block and keep the first two.
const std::string BEFORE = many_fields_block("Alpha") +
                           sheet_block("Cur", {1, 60, 0, 50, 1}, {{0, 0, 0, 9, 24, "as stored"}}) +
                           many_fields_block("Beta");
const std::string DROPPED = "Beta";

struct Scenario {
  const char* what;
  bool with_file;  // the sheets file is there before the rewrite
  bool drop;       // drop "Beta" instead of storing the current sheet
};

// The clean run and each failing run start from this same state, so call counts taken from one
// hold for the other. The older backup differs from BEFORE, which lets the test tell a replaced
// work file from one left alone.
void prepare(StoreWorld& w, const Scenario& s) {
  if (s.with_file) {
    write_file(w.sheets_file, BEFORE);
    write_file(w.store.work_file_name(), "an older backup\n");
  }
  w.sheet.name = "Cur";
  for (int i = 0; i < 60; ++i) {
    w.add((i % 4) * 18, i / 4, FIELD_LITERAL, 14, 24, ("edited no. " + std::to_string(i)).c_str());
  }
}

bool rewrite(StoreWorld& w, const Scenario& s) { return (s.drop ? w.drop(DROPPED) : w.store_current()).ok(); }

// Failures that must not pass for success: anything that goes wrong with the
// new file, with reading the previous one, or with moving either into place.
bool must_report(const StoreWorld& w, const Scenario& s, FileOp op) {
  const std::string& path = w.files.failed_path();
  const std::string& new_file = w.store.new_file_name();
  // The answer depends on the path as well as the operation: a failed create of the new file must
  // be reported, one of the work file need not be. Failed removes and folder syncs fall to the
  // default. The test uses this in one direction only, so reporting a failure not named here is
  // still accepted.
  switch (op) {
    case FileOp::read:
    case FileOp::lock: return true;
    case FileOp::create:
    case FileOp::write:
    case FileOp::sync:
    case FileOp::close:
    case FileOp::copy_mode: return path == new_file;
    case FileOp::open_read: return path == w.sheets_file;
    case FileOp::rename: return path == new_file || (s.with_file && path == w.sheets_file);
    default: return false;
  }
}

// The work file's bytes, or "(missing)".
std::string work_or_missing(const StoreWorld& w) {
  // A missing file and an empty one must stay apart, because the scenario without a sheets file
  // treats them differently.
  return test::file_exists(w.store.work_file_name()) ? w.work_bytes() : "(missing)";
}

// A clean run counts the calls of each operation, then the rewrite is repeated in a fresh world
// once per call, with that call failing. Three writes in the clean run give three worlds, failing
// at write 1, 2 and 3.
TEST(RewriteFaultsTest, EveryFailedFileOperationLeavesThePreviousFileOrAWholeNewOne) {
  const std::vector<Scenario> scenarios = {
      {"store over a file", true, false},
      {"drop from a file", true, true},
      {"store without a file", false, false},
  };
  const std::vector<FileOp> ops = {FileOp::open_read, FileOp::create,    FileOp::remove,      FileOp::rename,
                                   FileOp::read,      FileOp::write,     FileOp::sync,        FileOp::close,
                                   FileOp::lock,      FileOp::copy_mode, FileOp::sync_folder};
  // An operation the rewrite never calls would run no inner loop and pass unnoticed; this set
  // catches that at the end.
  std::set<FileOp> exercised;
  for (const Scenario& s : scenarios) {
    StoreWorld clean;
    prepare(clean, s);
    ASSERT_TRUE(rewrite(clean, s)) << s.what << ": " << clean.message();
    const std::string after = clean.sheets_bytes();

    for (FileOp op : ops) {
      if (clean.files.calls(op) > 0) exercised.insert(op);
      for (int n = 1; n <= clean.files.calls(op); ++n) {
        StoreWorld w;
        prepare(w, s);
        w.files.fail(op, n);
        bool stored = rewrite(w, s);
        std::string where = std::string(s.what) + ", " + file_op_name(op) + " no. " + std::to_string(n) + " on " +
                            w.files.failed_path();
        // Without this check, a run whose planned failure never happened would count as a pass.
        ASSERT_TRUE(w.files.failed()) << where;

        // A failure that is tolerated must leave no trace: the same bytes as the clean run, a
        // whole backup and no message.
        if (stored) {
          EXPECT_FALSE(must_report(w, s, op)) << where;
          EXPECT_EQ(w.sheets_bytes(), after) << where;
          if (s.with_file) {
            EXPECT_EQ(work_or_missing(w), BEFORE) << where;
          } else {
            // The empty work file that stands for no file at all is only a backup of nothing.
            EXPECT_TRUE(work_or_missing(w) == "" || (op == FileOp::create && work_or_missing(w) == "(missing)"))
                << where;
          }
          // Storing clears the modified flag, but dropping another sheet leaves the current edits
          // unsaved, so the flag stays set.
          EXPECT_EQ(w.sheet.modified, s.drop) << where;
          EXPECT_FALSE(w.shown.has_value()) << where;
          continue;
        }
        EXPECT_TRUE(w.message() == "failed to create sheet file" ||
                    w.message() == "OOPS! Failed to reopen workfile (could not save)")
            << where << ": " << w.message();
        EXPECT_TRUE(w.sheet.modified) << where;
        if (s.with_file) {
          EXPECT_EQ(w.sheets_bytes(), BEFORE) << where;
        } else {
          EXPECT_TRUE(!test::file_exists(w.sheets_file) || w.sheets_bytes().empty()) << where;
        }
      }
    }
  }
  for (FileOp op : ops) EXPECT_EQ(exercised.count(op), 1u) << "no " << file_op_name(op) << " was made to fail";
}

TEST(RewriteFaultsTest, AFolderThatTakesNoNewFilesLeavesTheSheetsFileAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  StoreWorld w;
  write_file(w.sheets_file, BEFORE);
  w.sheet.name = "Cur";
  w.add(0, 0, FIELD_LITERAL, 3, 24, "new");
  // This has to follow write_file, since from here on the folder can be read and entered but takes
  // no new or renamed entries.
  std::filesystem::permissions(w.dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);

  EXPECT_FALSE(w.store_current().ok());
  EXPECT_EQ(w.message(), "failed to create sheet file");
  EXPECT_TRUE(w.sheet.modified);
  EXPECT_EQ(w.sheets_bytes(), BEFORE);
  EXPECT_FALSE(test::file_exists(w.store.work_file_name()));
}

}  // namespace
}  // namespace mivo
