// Tests for the unsaved file: changes kept one after another, and brought back
// into the sheets file under names of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_world.h"

namespace mivo {
namespace {

using test::FileOp;
using test::sheet_block;
using test::StoreWorld;
using test::write_file;

const std::vector<int> DEFAULTS = {4, 72, 0, 60, 0};

// Keeps the current sheet under the name, with one literal of that text.
void keep(StoreWorld& w, const std::string& name, const char* text) {
  w.sheet.start_empty_sheet();
  w.sheet.name = name;
  w.add(0, 0, FIELD_LITERAL, 5, 24, text);
  ASSERT_TRUE(w.store.keep_unsaved().ok);
}

std::string block(const std::string& name, const char* text) {
  return sheet_block(name, DEFAULTS, {{0, 0, 0, 5, 24, text}});
}

// Kept before any start brought them back (two programs ended together):
// the latest changes of a sheet replace its earlier ones, other sheets stay.
TEST(UnsavedFileTest, ChangesKeptOneAfterAnotherPileUpWithTheLatestOfEachSheetFirst) {
  StoreWorld w;
  keep(w, "A", "a one");
  keep(w, "B", "b one");
  keep(w, "A", "a two");
  EXPECT_EQ(test::read_file(w.store.unsaved_file_name()), block("A", "a two") + block("B", "b one"));
  EXPECT_FALSE(test::file_exists(w.store.unsaved_file_name() + "+"));
}

TEST(UnsavedFileTest, BringingBackStoresEachSheetUnderItsRecoveredNameAndRemovesTheFile) {
  StoreWorld w;
  const std::string stored = block("A", "a old") + block("A (recovered)", "older");
  write_file(w.sheets_file, stored);
  write_file(w.store.unsaved_file_name(), block("A", "a new") + block("B", "b new") + block("A", "a mid"));

  StoreOutcome back = w.store.bring_back_unsaved();
  EXPECT_TRUE(back.ok);
  EXPECT_EQ(back.message, "Unsaved changes recovered -- see Load sheet");
  EXPECT_EQ(w.sheets_bytes(), block("A (recovered)", "a new") + block("B (recovered)", "b new") + block("A", "a old"));
  EXPECT_FALSE(test::file_exists(w.store.unsaved_file_name()));

  // With nothing to bring back, nothing happens and nothing is said.
  StoreOutcome none = w.store.bring_back_unsaved();
  EXPECT_TRUE(none.ok);
  EXPECT_TRUE(none.message.empty());
  EXPECT_EQ(w.sheets_bytes(), block("A (recovered)", "a new") + block("B (recovered)", "b new") + block("A", "a old"));
}

// When the sheets file cannot take them, the unsaved file stays for the next start.
TEST(UnsavedFileTest, ChangesThatCannotBeBroughtBackStayInTheUnsavedFile) {
  for (FileOp op : {FileOp::lock, FileOp::create}) {
    StoreWorld w;
    write_file(w.sheets_file, block("A", "a old"));
    const std::string unsaved = block("A", "a new");
    write_file(w.store.unsaved_file_name(), unsaved);
    w.files.fail(op, 1);
    StoreOutcome back = w.store.bring_back_unsaved();
    EXPECT_FALSE(back.ok) << file_op_name(op);
    EXPECT_EQ(back.message, "failed to create sheet file") << file_op_name(op);
    EXPECT_EQ(w.sheets_bytes(), block("A", "a old")) << file_op_name(op);
    EXPECT_EQ(test::read_file(w.store.unsaved_file_name()), unsaved) << file_op_name(op);
  }
}

TEST(UnsavedFileTest, ARecoveredNameFitsTheSheetListAndCutsNoCharacter) {
  const struct {
    std::string name;
    std::string recovered;
  } cases[] = {
      {"Labels", "Labels (recovered)"},
      {std::string(19, 'n'), std::string(19, 'n') + " (recovered)"},
      {std::string(30, 'n'), std::string(19, 'n') + " (recovered)"},
      // A two-byte character across the cut goes whole.
      {std::string(18, 'n') + "\xC3\xA9" + "x", std::string(18, 'n') + " (recovered)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(recovered_name(c.name), c.recovered) << c.name;
    EXPECT_LE(recovered_name(c.name).size(), SHEET_NAME_LONGEST);
  }
}

}  // namespace
}  // namespace mivo
