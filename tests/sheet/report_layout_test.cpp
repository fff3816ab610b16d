// Tests for a sheet as a document: the sections of its lines, where computed values have a meaning, the
// group keys, and the format that a field keeps through a copy, a move and an empty sheet.
#include "sheet/report_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sheet/sheet.h"
#include "support/fixtures.h"
#include "support/session.h"

namespace mivo {
namespace {

// The level is 0 in the sections that belong to no group.
constexpr LineSection BODY{Section::body, 0};
constexpr LineSection RH{Section::report_header, 0};
constexpr LineSection PH{Section::page_header, 0};
constexpr LineSection PF{Section::page_footer, 0};
constexpr LineSection RF{Section::report_footer, 0};
// Levels count from 1, outermost first, so gh(1) belongs to group_keys[0]. The cast avoids a
// narrowing conversion inside the braces.
LineSection gh(int level) { return {Section::group_header, static_cast<std::uint8_t>(level)}; }
LineSection gf(int level) { return {Section::group_footer, static_cast<std::uint8_t>(level)}; }

// The number format stays at its defaults, so two results are equal when kind, scope and level
// are.
FieldFormat computed(Computed c, Scope scope = Scope::report, int level = 0) {
  FieldFormat f;
  f.computed = c;
  f.scope = scope;
  f.level = static_cast<std::uint8_t>(level);
  return f;
}

// City is the outer group, level 1, and name the inner one, level 2. The third key stays empty,
// which lets the tests use level 3 as a group that does not exist.
ReportLayout two_groups() {
  ReportLayout layout;
  layout.group_keys[0] = "city";
  layout.group_keys[1] = "name";
  return layout;
}

TEST(ReportLayoutTest, EachSectionHasItsMark) {
  EXPECT_EQ(section_mark(BODY), "B");
  EXPECT_EQ(section_mark(RH), "RH");
  EXPECT_EQ(section_mark(PH), "PH");
  EXPECT_EQ(section_mark(gh(2)), "G2");
  EXPECT_EQ(section_mark(gf(3)), "F3");
  EXPECT_EQ(section_mark(PF), "PF");
  EXPECT_EQ(section_mark(RF), "RF");
}

// A group's sum may stand in the body, in its own footer and in the header or footer of a group
// inside it, but not in its own header or outside the group. So the sum of group 1 is allowed in
// gf(2), while the record number of group 2 is refused in gf(1).
TEST(ReportLayoutTest, AComputedValueHasAMeaningOnlyWhereItsScopeIsOpen) {
  const ReportLayout layout = two_groups();
  struct Case {
    FieldFormat format;
    LineSection section;
    bool allowed;
  };
  const FieldFormat group1_sum = computed(Computed::sum, Scope::group, 1);
  // A count over the page is refused in the page header, while a sum over the report is allowed
  // there: the page's records are still to come, but the report is already under way.
  const FieldFormat page_count_of_records = computed(Computed::count, Scope::page);
  const FieldFormat report_sum = computed(Computed::sum, Scope::report);
  // A record's number is also allowed in a group's header, where a sum over that same group is
  // not.
  const FieldFormat number = computed(Computed::record_number);
  const FieldFormat group2_number = computed(Computed::record_number, Scope::group, 2);
  const Case cases[] = {
      {group1_sum, BODY, true},         {group1_sum, gf(1), true},   {group1_sum, gf(2), true},
      {group1_sum, gh(2), true},        {group1_sum, gh(1), false},  {group1_sum, RH, false},
      {group1_sum, PH, false},          {group1_sum, PF, false},     {group1_sum, RF, false},
      {page_count_of_records, PF, true}, {page_count_of_records, BODY, true}, {page_count_of_records, RF, true},
      {page_count_of_records, PH, false}, {page_count_of_records, RH, false},
      {report_sum, RF, true},           {report_sum, PH, true},      {report_sum, PF, true},
      {report_sum, RH, false},
      {number, BODY, true},             {number, gh(1), true},       {number, gf(2), true},
      {number, PF, false},              {number, RH, false},
      {group2_number, gh(1), false},    {group2_number, gf(2), true}, {group2_number, gf(1), false},
      {computed(Computed::page), RH, true}, {computed(Computed::page_count), BODY, true},
      {computed(Computed::date), PF, true}, {computed(Computed::time), gh(2), true},
      {computed(Computed::sum, Scope::group, 3), BODY, false},  // no third group
      {computed(Computed::record_number, Scope::page), BODY, false},
  };
  for (const Case& c : cases) {
    const Outcome refusal = computed_refusal(layout, c.section, c.format);
    EXPECT_EQ(refusal.ok(), c.allowed) << static_cast<int>(c.format.computed) << " scope "
                                       << static_cast<int>(c.format.scope) << c.format.level << " in "
                                       << section_mark(c.section) << ": " << refusal.message();
    // An Outcome is good exactly when its message is empty, so callers can test either one.
    EXPECT_EQ(refusal.ok(), refusal.message().empty()) << "a refusal says why";
  }
  EXPECT_EQ(computed_refusal(layout, RH, group1_sum).message(), "A group's value has no meaning outside its group");
  // The body would allow this sum if the group had a key, so the empty layout is the one cause of
  // the refusal, and its message must name the missing key.
  EXPECT_EQ(computed_refusal(ReportLayout{}, BODY, group1_sum).message(),
            "No such group: give it a key in the report layout");
}

TEST(ReportLayoutTest, GroupLevelsRunFromTheFirstToTheFirstWithoutAKey) {
  ReportLayout layout;
  EXPECT_EQ(layout.group_levels(), 0);
  EXPECT_FALSE(layout.uses_sections());
  // A key at level 2 counts for nothing while level 1 is empty. Once level 1 has its key the count
  // goes from 0 straight to 2.
  layout.group_keys[1] = "name";
  EXPECT_EQ(layout.group_levels(), 0);
  layout.group_keys[0] = "city";
  EXPECT_EQ(layout.group_levels(), 2);
  EXPECT_TRUE(layout.uses_sections());
  ReportLayout headed;
  // One line outside the body is enough for the layout to use sections, even without a group key.
  headed.lines[3] = PH;
  EXPECT_TRUE(headed.uses_sections());
  EXPECT_FALSE(headed.is_plain());
  EXPECT_TRUE(ReportLayout{}.is_plain());
}

TEST(ReportLayoutTest, LinesAndKeysChangeOnlyWhereNothingLosesItsMeaning) {
  test::Session s;
  s.sheet.layout = two_groups();
  // The sum is on line index 4, which stays a body line; it ties the sheet to group 2 through its
  // format alone.
  SheetField* sum = s.add(FIELD_COMPUTED, 10, 4, 8, "city");
  sum->format = computed(Computed::sum, Scope::group, 2);
  // The line with a sum over the inner group may be its footer or the body,
  // not the report header nor the outer group's footer.
  EXPECT_EQ(section_refusal(s.sheet, 4, gf(2)).message(), "");
  EXPECT_EQ(section_refusal(s.sheet, 4, BODY).message(), "");
  EXPECT_NE(section_refusal(s.sheet, 4, RH).message(), "");
  EXPECT_NE(section_refusal(s.sheet, 4, gf(1)).message(), "");
  EXPECT_EQ(section_refusal(s.sheet, 5, RH).message(), "");  // an empty line goes anywhere
  EXPECT_NE(section_refusal(s.sheet, 5, gh(3)).message(), "");  // but not to a group that has no key

  // The level counts from 1. Levels 1 and 2 have keys, so level 3 is the next that may get one.
  EXPECT_EQ(group_key_refusal(s.sheet, 3, "phone").message(), "");
  EXPECT_EQ(group_key_refusal(s.sheet, 1, "phone").message(), "");  // a new key for a level that has one
  EXPECT_EQ(group_key_refusal(s.sheet, 1, "").message(), "Take the inner groups' keys away first");
  // No line is in a section of group 2, so the sum by itself holds on to this key.
  EXPECT_EQ(group_key_refusal(s.sheet, 2, "").message(), "Lines or values of the sheet belong to that group");
  // Cleared directly, past group_key_refusal, which has just refused it. This leaves level 2
  // empty, so a key for level 3 would leave a gap.
  s.sheet.layout.group_keys[1].clear();
  EXPECT_EQ(group_key_refusal(s.sheet, 3, "phone").message(), "Give the outer groups their keys first");
  // With the inner key gone, that reason for keeping level 1 no longer applies. The sum is of
  // level 2, so it is this header line that holds the key of level 1.
  s.sheet.layout.lines[7] = gh(1);
  EXPECT_EQ(group_key_refusal(s.sheet, 1, "").message(), "Lines or values of the sheet belong to that group");
}

TEST(ReportLayoutTest, AFieldsFormatGoesWithItsCopyAndAnEmptySheetHasNone) {
  test::Session s;
  SheetField* balance = s.add(FIELD_DATABASE, 0, 2, 10, "phone");
  balance->format.number.align = Align::right;
  balance->format.number.decimals = 2;
  FieldMade copy = s.sheet.copy_field(*balance);
  // ASSERT ends the test here if the copy failed, before the next line goes through the result to
  // the field.
  ASSERT_TRUE(copy);
  EXPECT_EQ((*copy)->format, balance->format);
  // A field made afresh starts without one.
  EXPECT_EQ(s.sheet.create_field(0, 9, false).value_or(nullptr)->format, FieldFormat{});
  // Makes the layout differ from a plain one first; otherwise the check after start_empty_sheet
  // would prove nothing.
  s.sheet.layout.lines[0] = RH;
  s.sheet.start_empty_sheet();
  EXPECT_TRUE(s.sheet.layout.is_plain());
}

TEST(ReportLayoutTest, TheEditorKeepsAMovedFieldsFormatAndRefusesAValueWhereItHasNoMeaning) {
  test::Session s;
  s.sheet.layout.group_keys[0] = "city";
  s.sheet.layout.lines[0] = RH;
  s.sheet.layout.lines[2] = gf(1);
  SheetField* count = s.add(FIELD_COMPUTED, 0, 2, 3, nullptr);
  count->format = computed(Computed::count, Scope::group, 1);
  // The cursor has to be on the field's line before the keys are sent, as the move starts from
  // there.
  s.sheet.cursor_line = 2;
  // Up twice to the report header: refused, the field still floats; down
  // once to the body line: placed.
  s.edit("m<Up><Up><Enter><Snap><Down><Enter>");
  // Snapshot 0 is taken at <Snap>, after the refused <Enter> and before the field moves on.
  // Columns 12 to 67 are 56 wide, exactly the length of the message with its arrows.
  EXPECT_EQ(s.term.snapshot(0).text({21, 21, 12, 67}),
            ">>> A group's value has no meaning outside its group <<<|\n");
  // Checked with ASSERT because the next line reads through this pointer.
  ASSERT_NE(s.sheet.line_list(1), nullptr);
  EXPECT_EQ(s.sheet.line_list(1)->format, computed(Computed::count, Scope::group, 1));
  // The refused attempt must leave nothing behind on the report header's line.
  EXPECT_EQ(s.sheet.line_list(0), nullptr);
}

}  // namespace
}  // namespace mivo
