// Tests for the rules of the Report Layout and Field Format forms: what they show to begin with, and what
// typed values the sheet takes, whole or not at all.
#include "sheet/layout_setup.h"

#include <gtest/gtest.h>

#include "support/session.h"

namespace mivo {
namespace {

using test::Session;

// The cast is needed because a braced LineSection refuses to narrow an int to its one-byte level.
// Sections outside groups take the default level 0; groups count from 1.
LineSection line_section(Section s, int level = 0) { return {s, static_cast<std::uint8_t>(level)}; }

// The form holds a section as its position in SECTION_CHOICES, so the cases name a section and
// this finds its position. Two entries match only when section and level both agree.
std::int16_t section_index(LineSection section) {
  for (std::size_t i = 0; i < SECTION_CHOICES.size(); ++i) {
    if (SECTION_CHOICES[i].section == section) return static_cast<std::int16_t>(i);
  }
  // ADD_FAILURE marks the test failed but lets it run on, so a value must still be returned; 0 is
  // a valid index.
  ADD_FAILURE() << "no such choice";
  return 0;
}

// The keys "(none)", name, city, phone are 0 to 3.
constexpr std::int16_t NONE = 0;
// These indexes hold for the list from group_key_names, which starts with the empty name and then
// has the database's fields in order. The source list of the Field Format form has no empty entry,
// so city is 2 here but 1 there.
constexpr std::int16_t NAME = 1;
constexpr std::int16_t CITY = 2;

// Puts a sum of phone over the group of the given level on a line counted from 0. The format is
// written straight into the field, past the checks of apply_format_texts, so the caller has to
// give the level its key and the line a fitting section.
SheetField* group_sum(Session& s, int line, int level) {
  SheetField* f = s.add(FIELD_COMPUTED, 0, line, 8, "phone");
  f->format.computed = Computed::sum;
  f->format.scope = Scope::group;
  f->format.level = static_cast<std::uint8_t>(level);
  return f;
}

TEST(LayoutSetupTest, TheFormOpensOnTheCursorsLineWithTheLayoutsKeysAndFormats) {
  Session s;
  s.sheet.cursor_line = 6;
  s.sheet.layout.lines[6] = line_section(Section::group_footer, 2);
  // The first key is in the database, the second is not and the third level has none, which covers
  // the three ways a key can be shown.
  s.sheet.layout.group_keys = {"city", "gone", ""};
  s.sheet.layout.date_format = "DD.MM.YYYY";
  const std::vector<std::string> names = group_key_names(s.sheet.layout, s.catalogue);
  // A key the database lacks stays on offer, after the database's fields.
  EXPECT_EQ(names, (std::vector<std::string>{"", "name", "city", "phone", "gone"}));
  const LayoutTexts t = layout_texts(s.sheet, names);
  EXPECT_EQ(t.first_line, "7");
  EXPECT_EQ(t.last_line, "7");
  EXPECT_EQ(SECTION_CHOICES[static_cast<std::size_t>(t.section)].text, "Group 2 footer");
  // Positions in names: "city" is 2, "gone" comes after phone at 4, and the empty key is 0.
  EXPECT_EQ(t.keys, (std::array<std::int16_t, 3>{CITY, 4, NONE}));
  EXPECT_EQ(t.date_format, "DD.MM.YYYY");
  EXPECT_EQ(t.time_format, "hh:mm");
}

// Each case starts from a sheet keyed by city with group lines 2 and 3 and a
// group sum on line 3, and types the lines, the section and the keys.
TEST(LayoutSetupTest, TypedValuesAreTakenWholeOrNotAtAll) {
  // The first and last lines are text, so a case can type something that is no number. They count
  // from 1, while the expected lines start at index 0: "4" to "5" changes the last two of the five
  // entries. The keys are positions in names.
  const struct {
    const char* what;
    std::string first, last;
    LineSection section;
    std::array<std::int16_t, 3> keys;
    const char* refusal;  // "" when taken
    std::array<LineSection, 5> lines;  // lines 1 to 5 afterwards
    std::array<std::string, 3> kept_keys;
  } cases[] = {
      {"a run of lines to the report header", "1", "1", line_section(Section::report_header), {CITY, NONE, NONE}, "",
       {line_section(Section::report_header), line_section(Section::group_header, 1),
        line_section(Section::group_footer, 1), line_section(Section::body), line_section(Section::body)},
       {"city", "", ""}},
      {"a second level keyed and given lines at once", "4", "5", line_section(Section::group_header, 2),
       {CITY, NAME, NONE}, "",
       {line_section(Section::body), line_section(Section::group_header, 1), line_section(Section::group_footer, 1),
        line_section(Section::group_header, 2), line_section(Section::group_header, 2)},
       {"city", "name", ""}},
      {"the lines of a group made body and its key taken away", "2", "3", line_section(Section::body),
       {NONE, NONE, NONE}, "",
       {}, {"", "", ""}},
      {"lines of a level without a key", "4", "4", line_section(Section::group_footer, 3), {CITY, NONE, NONE},
       "No such group: give it a key in the report layout",
       {line_section(Section::body), line_section(Section::group_header, 1), line_section(Section::group_footer, 1),
        line_section(Section::body), line_section(Section::body)},
       {"city", "", ""}},
      {"the group's sum into the report header", "3", "3", line_section(Section::report_header), {CITY, NONE, NONE},
       "A group's value has no meaning outside its group",
       {line_section(Section::body), line_section(Section::group_header, 1), line_section(Section::group_footer, 1),
        line_section(Section::body), line_section(Section::body)},
       {"city", "", ""}},
      {"the key of a level whose lines stay", "1", "1", line_section(Section::body), {NONE, NONE, NONE},
       "Lines or values of the sheet belong to that group",
       {line_section(Section::body), line_section(Section::group_header, 1), line_section(Section::group_footer, 1),
        line_section(Section::body), line_section(Section::body)},
       {"city", "", ""}},
      {"a third level before the second", "1", "1", line_section(Section::body), {CITY, NONE, NAME},
       "Give the outer groups their keys first",
       {line_section(Section::body), line_section(Section::group_header, 1), line_section(Section::group_footer, 1),
        line_section(Section::body), line_section(Section::body)},
       {"city", "", ""}},
      {"lines out of order", "5", "4", line_section(Section::body), {CITY, NONE, NONE},
       "Lines are 1 to 60, the first not after the last",
       {line_section(Section::body), line_section(Section::group_header, 1), line_section(Section::group_footer, 1),
        line_section(Section::body), line_section(Section::body)},
       {"city", "", ""}},
      {"a line beyond the sheet", "60", "61", line_section(Section::body), {CITY, NONE, NONE},
       "Lines are 1 to 60, the first not after the last",
       {line_section(Section::body), line_section(Section::group_header, 1), line_section(Section::group_footer, 1),
        line_section(Section::body), line_section(Section::body)},
       {"city", "", ""}},
      {"a line that is no number", "x", "2", line_section(Section::body), {CITY, NONE, NONE},
       "Lines are 1 to 60, the first not after the last",
       {line_section(Section::body), line_section(Section::group_header, 1), line_section(Section::group_footer, 1),
        line_section(Section::body), line_section(Section::body)},
       {"city", "", ""}},
  };
  // Each case has a session of its own, so what one case changes cannot reach the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.sheet.layout.group_keys[0] = "city";
    s.sheet.layout.lines[1] = line_section(Section::group_header, 1);
    s.sheet.layout.lines[2] = line_section(Section::group_footer, 1);
    SheetField* sum = group_sum(s, 2, 1);
    // The sum goes with its lines when they become body lines.
    if (std::string_view(c.what).find("made body") != std::string_view::npos) s.sheet.discard_field(sum, true);
    // Cleared after the setup, so that the check at the end sees only what apply_layout_texts does
    // to it.
    s.sheet.modified = false;
    const std::vector<std::string> names = group_key_names(s.sheet.layout, s.catalogue);
    // Starting from the form's own texts leaves the parts a case does not type, such as the time
    // format, at the sheet's present values.
    LayoutTexts typed = layout_texts(s.sheet, names);
    typed.first_line = c.first;
    typed.last_line = c.last;
    typed.section = section_index(c.section);
    typed.keys = c.keys;
    // Typed in each case and different from the sheet's format, so a taken case has something to
    // change and a refused one would show a half-made change.
    typed.date_format = "DD.MM.YY";
    EXPECT_EQ(apply_layout_texts(s.sheet, names, typed).message(), c.refusal);
    const bool taken = std::string_view(c.refusal).empty();
    for (std::size_t line = 0; line < c.lines.size(); ++line) {
      EXPECT_EQ(s.sheet.layout.lines[line], c.lines[line]) << "line " << line + 1;
    }
    // The typed positions are turned back into names: CITY, NAME, NONE becomes "city", "name" and
    // an empty key. After a refusal the old key of level 1 is still there.
    EXPECT_EQ(s.sheet.layout.group_keys, c.kept_keys);
    // All or nothing: the date's format too.
    EXPECT_EQ(s.sheet.layout.date_format, taken ? "DD.MM.YY" : "YYYY-MM-DD");
    EXPECT_EQ(s.sheet.modified, taken);
  }
}

// Control characters are dropped wherever they stand, blanks only at the ends: "DD\nMM\x7f"
// becomes "DDMM", while "  DD MM  " keeps its inner blank. Whatever is empty after that becomes
// the default, so a lone "\x01" counts as nothing typed.
TEST(LayoutSetupTest, AFormatIsKeptWithoutControlCharactersOrBlanksAroundItAndEmptyIsTheDefault) {
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"DD/MM/YYYY", "DD/MM/YYYY"},
      {"  DD MM  ", "DD MM"},
      {"DD\nMM\x7f", "DDMM"},
      {"", "YYYY-MM-DD"},
      {"   ", "YYYY-MM-DD"},
      {"\x01", "YYYY-MM-DD"},
  };
  for (const auto& c : cases) {
    Session s;
    const std::vector<std::string> names = group_key_names(s.sheet.layout, s.catalogue);
    LayoutTexts typed = layout_texts(s.sheet, names);
    typed.date_format = c.typed;
    // No format in the table is refused; unwanted characters are cleaned away instead of being
    // reported.
    EXPECT_EQ(apply_layout_texts(s.sheet, names, typed).message(), "");
    EXPECT_EQ(s.sheet.layout.date_format, c.kept) << c.typed;
  }
  // Nothing changed leaves the sheet unmodified.
  Session s;
  const std::vector<std::string> names = group_key_names(s.sheet.layout, s.catalogue);
  // The form's opening texts go back untouched, so reading them must give the very layout they
  // were made from.
  EXPECT_EQ(apply_layout_texts(s.sheet, names, layout_texts(s.sheet, names)).message(), "");
  EXPECT_FALSE(s.sheet.modified);
}

TEST(FormatSetupTest, TheFormShowsTheFieldsFormatAndAMarkOfItsOwnAmongTheChoices) {
  Session s;
  SheetField* f = s.add(FIELD_DATABASE, 0, 0, 10, "city");
  f->format.number.align = Align::centre;
  f->format.number.decimals = 3;
  // This mark is not among the standard ones, so thousands_choices puts it in front of them and
  // the form opens on position 0. The standard marks then each stand one place later.
  f->format.number.thousands = FormatMark::of("\u2019");
  f->format.number.mark = FormatMark::of(",");
  f->format.number.blank_when_zero = true;
  const FormatTexts t = format_texts(*f, s.catalogue);
  EXPECT_EQ(t.align, 2);
  EXPECT_EQ(t.decimals, "3");
  EXPECT_EQ(thousands_choices(f->format.number), (std::vector<std::string>{"\u2019", "", ",", ".", " ", "'"}));
  EXPECT_EQ(t.thousands, 0);
  EXPECT_EQ(t.mark, 1);
  // The flag is a number in which any value but 0 means set; a later test types -1 for it.
  EXPECT_NE(t.blank_when_zero, 0);
  // An empty mark and a blank cannot be seen in a list, so they are shown as words.
  EXPECT_EQ(mark_shown(""), "none");
  EXPECT_EQ(mark_shown(" "), "space");

  SheetField* sum = group_sum(s, 3, 1);
  sum->text = s.sheet.find_catalogue_name("city");
  const FormatTexts u = format_texts(*sum, s.catalogue);
  EXPECT_EQ(COMPUTED_CHOICES[static_cast<std::size_t>(u.computed)].computed, Computed::sum);
  // Position among the database's fields name, city, phone, without an empty entry in front.
  EXPECT_EQ(u.source, 1);
  EXPECT_EQ(SCOPE_CHOICES[static_cast<std::size_t>(u.scope)], "Group 1");
  // No decimals were set on this field, and the form shows that as empty text rather than as 0.
  EXPECT_EQ(u.decimals, "");
}

TEST(FormatSetupTest, TheNumberFormatIsTakenWhenEveryPartReads) {
  // Empty text and "0" differ: the first keeps the decimals as written, the second asks for none.
  // Blanks around the number are ignored, and 30 is the last value taken.
  const struct {
    const char* decimals;
    const char* refusal;
    std::int8_t kept;
  } cases[] = {
      {"", "", NumberFormat::AS_WRITTEN},
      {" 2 ", "", 2},
      {"0", "", 0},
      {"30", "", 30},
      {"31", "Decimals are 0 to 30, or none for those written", 5},
      {"-1", "Decimals are 0 to 30, or none for those written", 5},
      {"2x", "Decimals are 0 to 30, or none for those written", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.decimals);
    Session s;
    SheetField* f = s.add(FIELD_DATABASE, 0, 0, 10, "city");
    // No taken case gives 5, so finding it afterwards means that the field was left alone.
    f->format.number.decimals = 5;
    FormatTexts typed = format_texts(*f, s.catalogue);
    typed.decimals = c.decimals;
    // The other parts are valid and differ from what the field has, so that a refusal of the
    // decimals shows whether any of them slipped through.
    typed.align = 1;
    // This field's mark is a standard one, so nothing stands in front of the list and the blank is
    // at 3. With a mark of its own, as in the test before, the blank would be at 4.
    typed.thousands = 3;  // " "
    typed.mark = 1;       // ","
    typed.blank_when_zero = -1;
    EXPECT_EQ(apply_format_texts(s.sheet, *f, s.catalogue, typed).message(), c.refusal);
    EXPECT_EQ(f->format.number.decimals, c.kept);
    const bool taken = std::string_view(c.refusal).empty();
    EXPECT_EQ(f->format.number.align, taken ? Align::right : Align::left);
    EXPECT_EQ(f->format.number.thousands.text(), std::string_view(taken ? " " : ""));
    EXPECT_EQ(f->format.number.mark.text(), std::string_view(taken ? "," : "."));
    EXPECT_EQ(f->format.number.blank_when_zero, taken);
    EXPECT_STREQ(f->text, "city");
  }
}

// A computed value on a group footer's line of level 1, a sum of phone over
// group 1, typed anew.
TEST(FormatSetupTest, AComputedValueIsChangedOnlyWhereItHasAMeaning) {
  // The source counts the database's fields from 0. Scope 1 is the page, 2 is group 1 and 3 is
  // group 2, which has no key here. The page count is taken with scope 4 all the same, as it is
  // not held to a scope.
  const struct {
    const char* what;
    Computed computed;
    std::int16_t source;
    std::int16_t scope;
    const char* refusal;
    // A count and a page count need no field, so they end with a null text although source 1,
    // city, was typed. A refused case keeps phone.
    const char* text;  // the field it takes afterwards
  } cases[] = {
      {"an average of city over the page", Computed::average, 1, 1, "", "city"},
      {"a count over the group", Computed::count, 1, 2, "", nullptr},
      {"the page count", Computed::page_count, 1, 4, "", nullptr},
      {"a sum over a group the sheet lacks", Computed::sum, 0, 3, "No such group: give it a key in the report layout",
       "phone"},
      {"a record's number over the page", Computed::record_number, 0, 1,
       "A record's number counts in the report or in a group", "phone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.sheet.layout.group_keys[0] = "city";
    s.sheet.layout.lines[4] = line_section(Section::group_footer, 1);
    SheetField* f = group_sum(s, 4, 1);
    // A copy of the whole format, so that a refusal can be checked for the scope and level too,
    // not just for the kind of value.
    const FieldFormat before = f->format;
    FormatTexts typed = format_texts(*f, s.catalogue);
    // The position is looked up by value, so these cases do not depend on the order of
    // COMPUTED_CHOICES.
    for (std::size_t i = 0; i < COMPUTED_CHOICES.size(); ++i) {
      if (COMPUTED_CHOICES[i].computed == c.computed) typed.computed = static_cast<std::int16_t>(i);
    }
    typed.source = c.source;
    typed.scope = c.scope;
    EXPECT_EQ(apply_format_texts(s.sheet, *f, s.catalogue, typed).message(), c.refusal);
    const bool taken = std::string_view(c.refusal).empty();
    EXPECT_EQ(f->format.computed, taken ? c.computed : Computed::sum);
    if (!taken) {
      EXPECT_EQ(f->format, before);
    }
    if (c.text == nullptr) {
      EXPECT_EQ(f->text, nullptr);
    } else {
      EXPECT_STREQ(f->text, c.text);
    }
    EXPECT_EQ(f->kind, FIELD_COMPUTED);
  }
  // From a database without fields, nothing can be added up.
  Session empty(std::vector<std::string>{});
  SheetField* f = empty.add(FIELD_COMPUTED, 0, 0, 5, nullptr);
  // A count takes no field, so it can stand in a sheet whose database has none; changing it to a
  // sum is what calls for a field.
  f->format.computed = Computed::count;
  FormatTexts typed = format_texts(*f, empty.catalogue);
  // A bare position, unlike the lookup above: if COMPUTED_CHOICES is reordered, this number has to
  // follow.
  typed.computed = 6;  // sum
  EXPECT_EQ(apply_format_texts(empty.sheet, *f, empty.catalogue, typed).message(),
            "The database has no field to take the value of");
  EXPECT_EQ(f->format.computed, Computed::count);
}

}  // namespace
}  // namespace mivo
