// Tests for the sheet's model as a value and the history of its states.
#include "edit/sheet_history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/settings.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

class SheetHistoryTest : public ::testing::Test {
 public:
  SheetHistoryTest() {
    std::string block = test::header_block({"name", "city"});
    std::memcpy(catalogue.header().data(), block.data(), block.size());
    catalogue.build();
    sheet.start_empty_sheet();
  }

  SheetField* add(std::int16_t kind, int column, int line, const char* text) {
    SheetField* f =
        sheet.create_field(static_cast<std::int16_t>(column), static_cast<std::int16_t>(line), true).value_or(nullptr);
    f->kind = kind;
    f->text = kind == FIELD_LITERAL ? sheet.keep_text(text).value_or(nullptr) : sheet.find_catalogue_name(text);
    f->length = static_cast<std::int16_t>(std::strlen(text));
    return f;
  }

  // The fields of every line, front first, as "line:column:length:text".
  std::vector<std::string> fields() const {
    std::vector<std::string> out;
    for (int line = 0; line < SHEET_LINES; ++line) {
      for (const SheetField* f = sheet.line_list(line); f != nullptr; f = f->next) {
        out.push_back(std::to_string(line) + ":" + std::to_string(f->column) + ":" + std::to_string(f->length) +
                      ":" + (f->text != nullptr ? f->text : "-"));
      }
    }
    return out;
  }

  void at(int column, int line) {
    sheet.cursor_column = static_cast<std::int16_t>(column);
    sheet.cursor_line = static_cast<std::int16_t>(line);
  }
  SheetPlace place() const { return cursor_place(sheet); }

  Settings settings;
  Catalogue catalogue;
  Sheet sheet{catalogue, settings.number(NumberSetting::rg_default_flags)};
  SheetHistory history;
};

TEST_F(SheetHistoryTest, AModelIsACopyOfItsOwnThatComparesByWhatItHolds) {
  add(FIELD_LITERAL, 0, 0, "Dear");
  SheetField* city = add(FIELD_DATABASE, 10, 0, "city");
  sheet.settings.indent = 6;
  const SheetModel kept = sheet.model();
  EXPECT_TRUE(kept == sheet.model());

  // Changing the sheet leaves the copy as it was.
  city->length = 3;
  EXPECT_FALSE(kept == sheet.model());
  city->length = 4;
  EXPECT_TRUE(kept == sheet.model());
  sheet.settings.indent = 5;
  EXPECT_FALSE(kept == sheet.model());
  sheet.start_empty_sheet();
  EXPECT_FALSE(kept == sheet.model());

  // Put back twice: the fields and texts of the first are gone before the second.
  sheet.restore(kept);
  sheet.start_empty_sheet();
  sheet.restore(kept);
  EXPECT_EQ(fields(), (std::vector<std::string>{"0:10:4:city", "0:0:4:Dear"}));
  EXPECT_EQ(sheet.settings.indent, 6);
  EXPECT_TRUE(kept == sheet.model());
  // A database field keeps the catalogue's own name.
  EXPECT_EQ(sheet.line_list(0)->text, catalogue.field_name(1));
  EXPECT_EQ(sheet.pool_used(), 2 * FieldPool::FIELD_COST + FieldPool::text_cost(4));

  // A literal's text counts by its characters.
  SheetField* dear = sheet.field_at(0, 0);
  const char* other = sheet.keep_text("Dean").value_or(nullptr);
  sheet.release_text(dear->text);
  dear->text = other;
  EXPECT_FALSE(kept == sheet.model());
  dear->text = sheet.keep_text("Dear").value_or(nullptr);
  sheet.release_text(other);
  EXPECT_TRUE(kept == sheet.model());
}

TEST_F(SheetHistoryTest, TheOrderOfALinesFieldsIsPartOfTheModel) {
  SheetField* a = add(FIELD_LITERAL, 0, 0, "a");
  SheetField* b = add(FIELD_LITERAL, 5, 0, "b");
  const SheetModel kept = sheet.model();  // b in front, as the sheets file will hold them
  sheet.unlink_field(a);
  sheet.link_field(0, a);
  EXPECT_EQ(fields(), (std::vector<std::string>{"0:0:1:a", "0:5:1:b"}));
  EXPECT_FALSE(kept == sheet.model());
  sheet.unlink_field(b);
  sheet.link_field(0, b);
  EXPECT_TRUE(kept == sheet.model());
}

TEST_F(SheetHistoryTest, UndoAndRedoWalkTheStepsWithTheCursorAndTheModifiedFlag) {
  add(FIELD_LITERAL, 0, 0, "one");
  sheet.modified = false;  // as loaded
  history.start(sheet);

  at(3, 4);
  add(FIELD_LITERAL, 3, 4, "two");
  at(7, 9);  // the change ended elsewhere
  EXPECT_TRUE(history.record(sheet, {3, 4}, place()));
  at(0, 0);
  sheet.discard_field(sheet.field_at(0, 0), true);
  EXPECT_TRUE(history.record(sheet, {0, 0}, {0, 0}));
  EXPECT_FALSE(history.record(sheet, {5, 5}, {5, 5}));  // nothing changed: no step
  EXPECT_EQ(history.undo_steps(), 2u);

  ASSERT_TRUE(history.undo(sheet));
  EXPECT_EQ(fields(), (std::vector<std::string>{"0:0:3:one", "4:3:3:two"}));
  EXPECT_TRUE(sheet.modified);
  ASSERT_TRUE(history.undo(sheet));
  EXPECT_EQ(fields(), (std::vector<std::string>{"0:0:3:one"}));
  EXPECT_EQ(place(), (SheetPlace{3, 4}));  // where that change began
  EXPECT_FALSE(sheet.modified);            // as loaded again
  EXPECT_FALSE(history.undo(sheet));

  ASSERT_TRUE(history.redo(sheet));
  EXPECT_EQ(fields(), (std::vector<std::string>{"0:0:3:one", "4:3:3:two"}));
  EXPECT_EQ(place(), (SheetPlace{7, 9}));  // where it ended
  EXPECT_TRUE(sheet.modified);
  EXPECT_EQ(history.redo_steps(), 1u);

  // A new change drops what could have been redone.
  add(FIELD_LITERAL, 20, 1, "three");
  EXPECT_TRUE(history.record(sheet, {20, 1}, {20, 1}));
  EXPECT_EQ(history.redo_steps(), 0u);
  EXPECT_FALSE(history.redo(sheet));
}

TEST_F(SheetHistoryTest, AStoreMovesTheStateThatClearsTheModifiedFlag) {
  sheet.modified = true;  // a sheet not as the file holds it
  history.start(sheet);
  add(FIELD_LITERAL, 0, 0, "a");
  history.stored(sheet, place());  // records the change, then the store
  sheet.modified = false;
  add(FIELD_LITERAL, 2, 0, "b");
  history.record(sheet, place(), place());

  ASSERT_TRUE(history.undo(sheet));
  EXPECT_FALSE(sheet.modified);
  ASSERT_TRUE(history.undo(sheet));
  EXPECT_TRUE(sheet.modified);  // the start was never stored
  EXPECT_TRUE(fields().empty());

  // Once a change is made from a state before the store, no state is the stored one.
  add(FIELD_LITERAL, 9, 9, "c");
  history.record(sheet, place(), place());
  ASSERT_TRUE(history.undo(sheet));
  EXPECT_TRUE(sheet.modified);
}

TEST_F(SheetHistoryTest, UndoPutsTheCursorOnTheSheetAsItIsThen) {
  sheet.settings.width = 100;
  history.start(sheet);
  at(90, 59);
  sheet.settings.width = 20;
  history.record(sheet, {90, 59}, {0, 0});
  ASSERT_TRUE(history.undo(sheet));
  EXPECT_EQ(sheet.settings.width, 100);
  EXPECT_EQ(place(), (SheetPlace{90, 59}));
  ASSERT_TRUE(history.redo(sheet));
  EXPECT_EQ(place(), (SheetPlace{0, 0}));
  // A step that began at a column the narrower sheet lacks ends in its last column.
  sheet.settings.width = 20;
  history.start(sheet);
  sheet.settings.width = 10;
  history.record(sheet, {15, 2}, {15, 2});
  ASSERT_TRUE(history.undo(sheet));
  EXPECT_EQ(place(), (SheetPlace{15, 2}));
  ASSERT_TRUE(history.redo(sheet));
  EXPECT_EQ(place(), (SheetPlace{9, 2}));
}

TEST_F(SheetHistoryTest, TheOldestStepsGoBeyondTheLimit) {
  sheet.modified = false;
  history.start(sheet);
  for (std::size_t i = 0; i < SheetHistory::STEPS_MAX + 5; ++i) {
    sheet.settings.spacing = static_cast<std::int16_t>(i % 50 + 1);
    sheet.settings.page_size = static_cast<std::int16_t>(i);
    history.record(sheet, place(), place());
  }
  EXPECT_EQ(history.undo_steps(), SheetHistory::STEPS_MAX);
  while (history.undo(sheet)) {
  }
  EXPECT_EQ(sheet.settings.page_size, 4);
  EXPECT_TRUE(sheet.modified);  // the stored state went with the oldest steps
}

TEST_F(SheetHistoryTest, RestoringEndsAFloatingField) {
  add(FIELD_LITERAL, 0, 0, "a");
  const SheetModel kept = sheet.model();
  sheet.floating = sheet.unlink_field(sheet.line_list(0)).value_or(nullptr);
  sheet.restore(kept);
  EXPECT_EQ(sheet.floating, nullptr);
  EXPECT_EQ(fields(), (std::vector<std::string>{"0:0:1:a"}));
}

}  // namespace
}  // namespace mivo
