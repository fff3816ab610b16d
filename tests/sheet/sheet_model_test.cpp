// Tests for the sheet model: the line lists, the pool, room, hits and overlaps.
#include "sheet/sheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "config/settings.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

// A sheet with no screen. The helpers keep the messages of what they did the
// way the message line would, the last one staying.
class SheetModelTest : public ::testing::Test {
 public:
  // The two names give the catalogue its order, name at index 0 and city at index 1, which the
  // tests of database fields count on. build() has to follow the copy, since the block is written
  // straight into the catalogue's own header bytes.
  SheetModelTest() {
    std::string block = test::header_block({"name", "city"});
    std::memcpy(catalogue.header().data(), block.data(), block.size());
    catalogue.build();
    sheet.start_empty_sheet();
  }

  SheetField* literal(int column, int line, int length, const char* text = nullptr) {
    return literal_on(sheet, column, line, length, text);
  }
  // The record is written to without a null check, so these helpers suit only a pool that still
  // has room. Tests that fill the pool call create() or keep() instead. Without a text, the
  // field's text stays as create_field() left it.
  SheetField* literal_on(Sheet& on, int column, int line, int length, const char* text = nullptr) {
    SheetField* f = create(on, column, line, true);
    f->length = static_cast<std::int16_t>(length);
    if (text != nullptr) f->text = keep(on, text);
    return f;
  }

  // With link false the record is made but enters no line list.
  SheetField* create(Sheet& on, int column, int line, bool link) {
    return note(on.create_field(static_cast<std::int16_t>(column), static_cast<std::int16_t>(line), link));
  }
  SheetField* create(int column, int line) { return create(sheet, column, line, true); }
  const char* keep(const char* text) { return keep(sheet, text); }
  // Failure becomes a null pointer and its message goes to shown, so a test can check both.
  const char* keep(Sheet& on, const char* text) {
    TextKept kept = on.keep_text(text);
    note_message(kept.message());
    EXPECT_EQ(kept.ok(), kept.message().empty()) << "a failure says why";
    return kept.value_or(nullptr);
  }
  // Creating, copying and unlinking all return a FieldMade, so they share this one path from
  // result to plain pointer.
  SheetField* note(const FieldMade& result) {
    note_message(result.message());
    EXPECT_EQ(result.ok(), result.message().empty()) << "a failure says why";
    return result.value_or(nullptr);
  }
  // An empty message leaves shown alone: a failure's message outlasts later successes.
  void note_message(std::string_view message) {
    if (!message.empty()) shown = std::string(message);
  }
  std::string message() const { return shown.value_or("(none)"); }

  Settings settings;
  Catalogue catalogue;
  // Must stay declared after settings and catalogue, because members are initialised in order of
  // declaration and this one uses both.
  Sheet sheet{catalogue, settings.number(NumberSetting::rg_default_flags)};
  std::optional<std::string> shown;
};

TEST_F(SheetModelTest, AnEmptySheetHasDefaultsAndNoFields) {
  // The sheet is dirtied first, so that the checks below prove a reset and not just the state the
  // fixture began with.
  literal(3, 7, 2);
  sheet.settings.width = 100;
  sheet.cursor_column = 9;
  sheet.start_empty_sheet();
  EXPECT_EQ(sheet.settings, (SheetSettings{4, 72, 0, 60, 0}));
  for (int line = 0; line < SHEET_LINES; ++line) EXPECT_TRUE(sheet.line_is_empty(line)) << line;
  EXPECT_EQ(sheet.cursor_column, 0);
  EXPECT_EQ(sheet.cursor_line, 0);
  EXPECT_EQ(sheet.top_line, 0);
  EXPECT_EQ(sheet.left_column, 0);
  EXPECT_FALSE(sheet.modified);
  EXPECT_EQ(sheet.pool_used(), 0u);
}

TEST_F(SheetModelTest, NewFieldsGoToTheFrontOfTheirLineWithTheDefaultFlags) {
  settings.assign("rg-default-flags", "0x9");
  // The fixture's sheet got its flags when it was constructed, before the assignment above, so a
  // second sheet is needed to see 0x9.
  Sheet flagged{catalogue, settings.number(NumberSetting::rg_default_flags)};
  flagged.start_empty_sheet();
  SheetField* a = literal_on(flagged, 1, 4, 1);
  SheetField* b = literal_on(flagged, 5, 4, 1);
  EXPECT_EQ(flagged.line_list(4), b);
  EXPECT_EQ(b->next, a);
  EXPECT_EQ(a->next, nullptr);
  EXPECT_EQ(a->kind, FIELD_LITERAL);
  EXPECT_EQ(a->flags, 9);
  EXPECT_TRUE(flagged.modified);
  SheetField* loose = create(flagged, 2, 6, false);
  EXPECT_TRUE(flagged.line_is_empty(6));
  EXPECT_EQ(loose->line, 6);
}

TEST_F(SheetModelTest, UnlinkFindsThisVeryRecordInItsOwnLine) {
  SheetField* a = literal(1, 2, 1);
  SheetField* b = literal(5, 2, 1);
  SheetField* c = literal(9, 2, 1);
  EXPECT_EQ(note(sheet.unlink_field(b)), b);
  EXPECT_EQ(sheet.line_list(2), c);
  EXPECT_EQ(c->next, a);

  // A field whose line says another list is not found there.
  sheet.modified = false;
  a->line = 3;
  EXPECT_EQ(note(sheet.unlink_field(a)), nullptr);
  EXPECT_EQ(message(), "OOPS! Failed to unlink field!");
  EXPECT_EQ(c->next, a);
  EXPECT_FALSE(sheet.modified);
}

TEST_F(SheetModelTest, ThePoolHolds511FieldsAndRefusesThe512th) {
  for (int i = 0; i < 511; ++i) {
    ASSERT_NE(create(i % 72, i / 72), nullptr) << "field " << i;
  }
  EXPECT_FALSE(shown.has_value());
  EXPECT_EQ(create(0, 59), nullptr);
  EXPECT_EQ(message(), "Not enough memory for new field");
  EXPECT_TRUE(sheet.line_is_empty(59));
  // Existing fields stay, and a discarded field's space comes back.
  SheetField* first = sheet.line_list(0);
  EXPECT_TRUE(sheet.discard_field(first, true));
  EXPECT_NE(create(0, 59), nullptr);
}

TEST_F(SheetModelTest, TextsCostTheirLengthPlusOneRoundedUpToEvenPlusTwo) {
  // For length 0: 0 + 1 rounds up to 2, plus 2 makes 4. For length 2: 2 + 1 rounds up to 4, plus 2
  // makes 6.
  EXPECT_EQ(FieldPool::text_cost(0), 4u);
  EXPECT_EQ(FieldPool::text_cost(1), 4u);
  EXPECT_EQ(FieldPool::text_cost(2), 6u);
  EXPECT_EQ(FieldPool::text_cost(3), 6u);
  const char* t = keep("abc");
  EXPECT_EQ(sheet.pool_used(), 6u);
  sheet.release_text(t);
  EXPECT_EQ(sheet.pool_used(), 0u);
  // Fill the pool with texts: 8190 bytes hold 1365 texts of 3 characters.
  for (int i = 0; i < 1365; ++i) ASSERT_NE(keep("abc"), nullptr) << i;
  EXPECT_EQ(keep("abc"), nullptr);
  EXPECT_EQ(message(), "Not enough memory to save string");
}

TEST_F(SheetModelTest, CopiesOfLiteralsOwnTheirText) {
  SheetField* source = literal(10, 1, 5, "hello");
  SheetField* copy = note(sheet.copy_field(*source));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->text, source->text);
  EXPECT_STREQ(copy->text, "hello");
  EXPECT_EQ(copy->column, 10);
  EXPECT_EQ(copy->line, 1);
  EXPECT_EQ(copy->length, 5);
  EXPECT_EQ(sheet.line_list(1), source);  // the copy is in no list
  EXPECT_EQ(source->next, nullptr);
  // Discarding the source releases its text as well, so the copy can still read "hello" only from
  // storage of its own.
  sheet.discard_field(source, true);
  EXPECT_STREQ(copy->text, "hello");
}

TEST_F(SheetModelTest, DatabaseFieldsReferToTheCataloguesOwnName) {
  SheetField* f = literal(0, 0, 4);
  f->kind = FIELD_DATABASE;
  f->text = sheet.find_catalogue_name("city");
  // Compares pointers, not characters: the field borrows the catalogue's string and the pool is
  // charged nothing for it.
  EXPECT_EQ(f->text, catalogue.field_name(1));
  EXPECT_EQ(sheet.find_catalogue_name("City"), nullptr);
  SheetField* copy = note(sheet.copy_field(*f));
  EXPECT_EQ(copy->text, catalogue.field_name(1));
  std::size_t used = sheet.pool_used();
  sheet.discard_field(f, true);
  EXPECT_EQ(sheet.pool_used(), used - FieldPool::FIELD_COST);  // the record only
  EXPECT_STREQ(copy->text, "city");
}

TEST_F(SheetModelTest, ACopyWhoseTextDoesNotFitIsNotMade) {
  SheetField* source = literal(0, 0, 5, "hello");
  while (keep("x") != nullptr) {
  }
  // Room for a record (16 bytes) may remain, but not for the text as well.
  std::size_t used = sheet.pool_used();
  EXPECT_EQ(note(sheet.copy_field(*source)), nullptr);
  // An unchanged count shows that a refused copy leaves no record behind without its text.
  EXPECT_EQ(sheet.pool_used(), used);
}

TEST_F(SheetModelTest, RoomEndsAtTheNextFieldOrTheWidth) {
  SheetField* f = literal(5, 0, 1);
  // The room is an end column, not a number of columns: 72 here, although the field starts at
  // column 5.
  EXPECT_EQ(sheet.field_room(*f), 72);
  literal(30, 0, 2);
  literal(10, 0, 2);
  literal(2, 0, 2);  // left of the field: no limit
  // New fields go to the front, so the list runs 2, 10, 30, 5. The nearest field to the right has
  // to be found by column, not by place in the list.
  EXPECT_EQ(sheet.field_room(*f), 10);
  literal(7, 1, 2);  // another line: no limit
  EXPECT_EQ(sheet.field_room(*f), 10);
  SheetField* beyond = literal(80, 2, 1);
  sheet.settings.width = 72;
  literal(90, 2, 1);
  EXPECT_EQ(sheet.field_room(*beyond), 72);  // never beyond the width's value
}

TEST_F(SheetModelTest, HitTestFindsTheFieldCoveringTheColumn) {
  SheetField* f = literal(10, 3, 5);
  literal(20, 3, 0);
  EXPECT_EQ(sheet.field_at(10, 3), f);
  EXPECT_EQ(sheet.field_at(14, 3), f);
  // Column 10 plus length 5 gives 15, the first column past the field.
  EXPECT_EQ(sheet.field_at(15, 3), nullptr);
  EXPECT_EQ(sheet.field_at(9, 3), nullptr);
  EXPECT_EQ(sheet.field_at(20, 3), nullptr);  // length 0 is never found
  EXPECT_EQ(sheet.field_at(12, 4), nullptr);
}

// Spans include their start and exclude their end. A candidate at 6 of length 4 ends with column 9
// and is clear of the field, while length 5 reaches column 10 and overlaps. Length 0 covers no
// column, so it overlaps nothing even at 12.
TEST_F(SheetModelTest, OverlapRule) {
  SheetField* existing = literal(10, 0, 5);  // columns 10 to 14
  const struct {
    int column, length;
    bool overlaps;
  } cases[] = {
      {14, 3, true}, {15, 3, false}, {6, 4, false}, {6, 5, true}, {8, 10, true},
      {10, 5, true}, {12, 1, true},  {9, 1, false}, {12, 0, false},
  };
  for (const auto& c : cases) {
    // A plain local record, in no list and not from the pool; the cases vary only its column and
    // length.
    SheetField candidate;
    candidate.column = static_cast<std::int16_t>(c.column);
    candidate.length = static_cast<std::int16_t>(c.length);
    EXPECT_EQ(Sheet::spans_overlap(existing, candidate), c.overlaps)
        << "column " << c.column << " length " << c.length;
  }
}

}  // namespace
}  // namespace mivo
