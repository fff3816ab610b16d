// What the Report Layout and Field Format forms show, and taking what was typed into them.
#include "sheet/layout_setup.h"

#include <algorithm>
#include <optional>

#include "config/number.h"

namespace mivo {
namespace {

// Turns a sheet's layout and a field's format into form values and takes edited values back.
// Choices travel as indexes into lists, so the call that fills a form and the call that applies it
// must see the same lists in the same order. Both apply functions leave their target as it was
// when something is refused: the layout is changed in place and restored from a copy, while a
// field's format is built aside and stored at the end.
constexpr std::string_view LINES_OUT_OF_RANGE = "Lines are 1 to 60, the first not after the last";
constexpr std::string_view DECIMALS_OUT_OF_RANGE = "Decimals are 0 to 30, or none for those written";
constexpr std::string_view NO_FIELDS = "The database has no field to take the value of";
constexpr std::string_view ACROSS_OUT_OF_RANGE = "Labels across are 1 to 8";
constexpr std::string_view STEP_OUT_OF_RANGE = "A step is 1 to 999 columns, or none for the sheet's width";
constexpr std::string_view START_OUT_OF_RANGE = "The label to start at is 1 to 999";
constexpr std::string_view COPIES_OUT_OF_RANGE = "Copies are 1 to 999";

// What the form typed that the layout does not take, and why.
Outcome refused(std::string_view why) { return Outcome::failed(why, Failure::refused); }

LineSection group_section(Section s, int level) { return {s, static_cast<std::uint8_t>(level)}; }

// A number of the form, or nothing for a text that is not one.
std::optional<int> typed_number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Digits only, so a sign, a decimal point or an inner blank makes the text no number, and
  // callers never get a negative value from a typed minus.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return parse_decimal(text);
}

// A date or time pattern as it is kept: without control characters, which
// a line of the layout file cannot hold, and without blanks around it,
// which it would not keep; an empty one is the default.
std::string kept_pattern(std::string_view typed, std::string_view fallback) {
  std::string pattern;
  for (char c : typed) {
    const auto b = static_cast<unsigned char>(c);
    // The cast matters where char is signed: a byte above 127 would otherwise be negative and be
    // dropped as a control character.
    if (b >= 32 && b != 127) pattern.push_back(c);
  }
  // Trimming follows the removal of control characters, so blanks that stood behind a tab go too:
  // a tab, a blank and "DD" give "DD".
  const std::size_t first = pattern.find_first_not_of(' ');
  if (first == std::string::npos) return std::string(fallback);
  return pattern.substr(first, pattern.find_last_not_of(' ') - first + 1);
}

template <typename List, typename Value>
std::int16_t index_in(const List& list, const Value& value) {
  // A value that is not in the list gives 0, the same as the first entry, so callers that must
  // tell the two apart have to make sure the list holds the value.
  const auto found = std::find(list.begin(), list.end(), value);
  return static_cast<std::int16_t>(found == list.end() ? 0 : found - list.begin());
}

// The entry at a form's index, the first for one outside the list.
template <typename List>
const auto& entry_at(const List& list, std::int16_t index) {
  // The list must not be empty, since entry 0 is the fallback. The result refers into the list, so
  // with a temporary list it has to be used within the same expression.
  return list[index >= 0 && static_cast<std::size_t>(index) < list.size() ? static_cast<std::size_t>(index) : 0];
}

}  // namespace

// The position of an entry is what LayoutTexts::section holds. Group footers run from the
// innermost level out, the mirror of the headers, and sections outside groups carry level 0.
const std::array<SectionChoice, 11> SECTION_CHOICES{{
    {{Section::report_header, 0}, "Report header"},
    {{Section::page_header, 0}, "Page header"},
    {group_section(Section::group_header, 1), "Group 1 header"},
    {group_section(Section::group_header, 2), "Group 2 header"},
    {group_section(Section::group_header, 3), "Group 3 header"},
    {{Section::body, 0}, "Body"},
    {group_section(Section::group_footer, 3), "Group 3 footer"},
    {group_section(Section::group_footer, 2), "Group 2 footer"},
    {group_section(Section::group_footer, 1), "Group 1 footer"},
    {{Section::page_footer, 0}, "Page footer"},
    {{Section::report_footer, 0}, "Report footer"},
}};

std::vector<std::string> group_key_names(const ReportLayout& layout, const Catalogue& catalogue) {
  std::vector<std::string> names{""};
  for (int i = 0; i < catalogue.field_count(); ++i) names.emplace_back(catalogue.field_name(i));
  for (const std::string& key : layout.group_keys) {
    // Unused levels hold an empty key, which matches the leading "" and adds nothing. With
    // catalogue fields NAME and CITY and the keys CITY, ZONE and none, the list is "", NAME, CITY,
    // ZONE.
    if (std::find(names.begin(), names.end(), key) == names.end()) names.push_back(key);
  }
  return names;
}

LayoutTexts layout_texts(const Sheet& sheet, const std::vector<std::string>& key_names) {
  const ReportLayout& layout = sheet.layout;
  const int line = std::clamp<int>(sheet.cursor_line, 0, SHEET_LINES - 1);
  LayoutTexts texts;
  texts.first_line = texts.last_line = std::to_string(line + 1);
  const LineSection section = layout.section_of(line);
  for (std::size_t i = 0; i < SECTION_CHOICES.size(); ++i) {
    if (SECTION_CHOICES[i].section == section) texts.section = static_cast<std::int16_t>(i);
  }
  for (std::size_t level = 0; level < GROUP_LEVELS; ++level) {
    // key_names has to come from group_key_names for this layout: a key missing from it would get
    // index 0, which apply_layout_texts reads as taking the key away.
    texts.keys[level] = index_in(key_names, layout.group_keys[level]);
  }
  // Flags are shown as -1 or 0; on the way back, anything but 0 counts as set.
  texts.hide_empty = static_cast<std::int16_t>(layout.hide_empty[static_cast<std::size_t>(line)] ? -1 : 0);
  texts.date_format = layout.date_format;
  texts.time_format = layout.time_format;
  const LabelLayout& labels = layout.labels;
  texts.across = std::to_string(labels.across);
  // A step of 0 stands for the sheet's width and is left empty, which apply_layout_texts reads
  // back as 0.
  if (labels.step > 0) texts.step = std::to_string(labels.step);
  texts.start = std::to_string(labels.start);
  texts.copies = std::to_string(labels.copies);
  return texts;
}

// Everything that can be checked from the typed text alone is checked first. After that the layout
// is changed step by step, so that the sheet handed to each rule already carries the steps before
// it.
Outcome apply_layout_texts(Sheet& sheet, const std::vector<std::string>& key_names, const LayoutTexts& typed) {
  const std::optional<int> first = typed_number(typed.first_line);
  const std::optional<int> last = typed_number(typed.last_line);
  if (!first || !last || *first < 1 || *last > SHEET_LINES || *first > *last) return refused(LINES_OUT_OF_RANGE);
  auto within = [](const std::string& typed, int most) {
    const std::optional<int> n = typed_number(typed);
    return n && *n >= 1 && *n <= most ? n : std::nullopt;
  };
  const std::optional<int> across = within(typed.across, LABELS_ACROSS_MOST);
  if (!across) return refused(ACROSS_OUT_OF_RANGE);
  const bool no_step = typed.step.find_first_not_of(" \t") == std::string::npos;
  // Only an empty step becomes 0. A typed "0" goes through within, whose lowest value is 1, and is
  // refused.
  const std::optional<int> step = no_step ? std::optional<int>(0) : within(typed.step, LABEL_NUMBER_MOST);
  if (!step) return refused(STEP_OUT_OF_RANGE);
  const std::optional<int> start = within(typed.start, LABEL_NUMBER_MOST);
  if (!start) return refused(START_OUT_OF_RANGE);
  const std::optional<int> copies = within(typed.copies, LABEL_NUMBER_MOST);
  if (!copies) return refused(COPIES_OUT_OF_RANGE);
  std::array<std::string, GROUP_LEVELS> keys;
  for (std::size_t level = 0; level < GROUP_LEVELS; ++level) keys[level] = entry_at(key_names, typed.keys[level]);

  ReportLayout& layout = sheet.layout;
  // Serves twice: refuse puts it back after a partial change, and the end compares with it to see
  // whether anything changed.
  const ReportLayout before = layout;
  auto refuse = [&](Outcome why) {
    layout = before;
    return why;
  };
  for (int level = 1; level <= GROUP_LEVELS; ++level) {
    const std::string& key = keys[static_cast<std::size_t>(level - 1)];
    std::string& kept = layout.group_keys[static_cast<std::size_t>(level - 1)];
    // Emptied keys wait for the last loop, after the lines have been given their new section. A
    // key that stays the same is not put to the rule again.
    if (key.empty() || key == kept) continue;
    if (Outcome why = group_key_refusal(sheet, level, key); !why) return refuse(std::move(why));
    kept = key;
  }
  const LineSection section = entry_at(SECTION_CHOICES, typed.section).section;
  // The typed run is 1-based and includes its last line: 3 to 5 covers indexes 2, 3 and 4.
  for (int line = *first - 1; line < *last; ++line) {
    LineSection& kept = layout.lines[static_cast<std::size_t>(line)];
    // Lines already in the section are passed over without asking the rule, so applying an
    // unchanged form is not refused on their account.
    if (kept == section) continue;
    if (Outcome why = section_refusal(sheet, line, section); !why) return refuse(std::move(why));
    kept = section;
  }
  for (int line = *first - 1; line < *last; ++line) layout.hide_empty[static_cast<std::size_t>(line)] = typed.hide_empty != 0;
  // Runs from the innermost level out. With keys at levels 1 and 2 both emptied, level 3 is
  // skipped as it has none, then level 2 is cleared, so level 1 is asked about when nothing is
  // left below it.
  for (int level = GROUP_LEVELS; level >= 1; --level) {
    std::string& kept = layout.group_keys[static_cast<std::size_t>(level - 1)];
    if (!keys[static_cast<std::size_t>(level - 1)].empty() || kept.empty()) continue;
    if (Outcome why = group_key_refusal(sheet, level, ""); !why) return refuse(std::move(why));
    kept.clear();
  }
  // Nothing from here on can be refused, so these values need no check before they are stored.
  layout.date_format = kept_pattern(typed.date_format, DEFAULT_DATE_FORMAT);
  layout.time_format = kept_pattern(typed.time_format, DEFAULT_TIME_FORMAT);
  layout.labels = {static_cast<std::int16_t>(*across), static_cast<std::int16_t>(*step),
                   static_cast<std::int16_t>(*start), static_cast<std::int16_t>(*copies)};
  // Confirming the form without a real change leaves the flag as it was; it is never cleared here.
  if (!(layout == before)) sheet.modified = true;
  return {};
}

// FormatTexts::computed is a position in this list. Computed::none has no entry, so a literal or
// database field shows index 0, which apply_format_texts ignores for such a field. The hot keys
// must stay distinct and agree with the letters in brackets.
const std::array<ComputedChoice, 10> COMPUTED_CHOICES{{
    {Computed::page, 'p', "Page number     [P]", "Page number"},
    {Computed::page_count, 'n', "Number of pages [N]", "Number of pages"},
    {Computed::date, 'd', "Date            [D]", "Date"},
    {Computed::time, 't', "Time            [T]", "Time"},
    {Computed::record_number, 'r', "Record number   [R]", "Record number"},
    {Computed::count, 'c', "Count           [C]", "Count of records"},
    {Computed::sum, 's', "Sum             [S]", "Sum"},
    {Computed::minimum, 'i', "Minimum         [I]", "Minimum"},
    {Computed::maximum, 'x', "Maximum         [X]", "Maximum"},
    {Computed::average, 'a', "Average         [A]", "Average"},
}};

// Index 0 is the report, 1 the page, and 1 plus the level a group. The size follows GROUP_LEVELS
// but the words do not, so another level needs its own text here.
const std::array<std::string_view, 2 + GROUP_LEVELS> SCOPE_CHOICES{"Report", "Page", "Group 1", "Group 2", "Group 3"};
// An index is cast straight to Align and back, so the order has to match that enumeration.
const std::array<std::string_view, 3> ALIGN_CHOICES{"Left", "Right", "Centre"};

std::vector<std::string> thousands_choices(const NumberFormat& format) {
  std::vector<std::string> marks{"", ",", ".", " ", "'"};
  const std::string own(format.thousands.text());
  // A separator of the field's own goes in front and shifts the rest: "," is at index 1 normally,
  // but at 2 when the format uses "_". An index therefore means something only with the format the
  // list was built from.
  if (std::find(marks.begin(), marks.end(), own) == marks.end()) marks.insert(marks.begin(), own);
  return marks;
}

// Unlike the thousands separators, the list has no empty entry, unless the format's own mark is
// empty and is put in front.
std::vector<std::string> mark_choices(const NumberFormat& format) {
  std::vector<std::string> marks{".", ",", " "};
  const std::string own(format.mark.text());
  if (std::find(marks.begin(), marks.end(), own) == marks.end()) marks.insert(marks.begin(), own);
  return marks;
}

// Words stand in for the two values that could not be seen on the form.
std::string mark_shown(std::string_view mark) {
  if (mark.empty()) return "none";
  if (mark == " ") return "space";
  return std::string(mark);
}

FormatTexts format_texts(const SheetField& field, const Catalogue& catalogue) {
  const FieldFormat& f = field.format;
  FormatTexts texts;
  for (std::size_t i = 0; i < COMPUTED_CHOICES.size(); ++i) {
    if (COMPUTED_CHOICES[i].computed == f.computed) texts.computed = static_cast<std::int16_t>(i);
  }
  // A field without text, or a name for which find_field gives a negative result, shows the
  // catalogue's first entry.
  texts.source = static_cast<std::int16_t>(field.text != nullptr ? std::max(catalogue.find_field(field.text), 0) : 0);
  // A group's level is folded into the index: level 2 gives 3, which is "Group 2".
  texts.scope = static_cast<std::int16_t>(f.scope == Scope::report ? 0 : f.scope == Scope::page ? 1 : 1 + f.level);
  texts.align = static_cast<std::int16_t>(f.number.align);
  if (f.number.decimals != NumberFormat::AS_WRITTEN) texts.decimals = std::to_string(f.number.decimals);
  texts.thousands = index_in(thousands_choices(f.number), std::string(f.number.thousands.text()));
  texts.mark = index_in(mark_choices(f.number), std::string(f.number.mark.text()));
  texts.blank_when_zero = static_cast<std::int16_t>(f.number.blank_when_zero ? -1 : 0);
  texts.close_up = static_cast<std::int16_t>(f.close_up ? -1 : 0);
  return texts;
}

Outcome apply_format_texts(const Sheet& sheet, SheetField& field, const Catalogue& catalogue,
                           const FormatTexts& typed) {
  // Changes go to this copy and to the local text pointer; n refers into the copy. An early return
  // thus leaves the field untouched.
  FieldFormat f = field.format;
  const char* text = field.text;
  NumberFormat& n = f.number;
  n.align = static_cast<Align>(std::clamp<int>(typed.align, 0, static_cast<int>(ALIGN_CHOICES.size()) - 1));
  if (typed.decimals.find_first_not_of(" \t") == std::string::npos) {
    n.decimals = NumberFormat::AS_WRITTEN;
  } else {
    const std::optional<int> decimals = typed_number(typed.decimals);
    // No lower bound is needed, as typed_number takes digits only.
    if (!decimals || *decimals > NumberFormat::DECIMALS_MOST) {
      return refused(DECIMALS_OUT_OF_RANGE);
    }
    n.decimals = static_cast<std::int8_t>(*decimals);
  }
  // Both lists are built from the field's stored format, not from n, so that they match those
  // format_texts took its indexes from.
  n.thousands = FormatMark::of(entry_at(thousands_choices(field.format.number), typed.thousands));
  n.mark = FormatMark::of(entry_at(mark_choices(field.format.number), typed.mark));
  n.blank_when_zero = typed.blank_when_zero != 0;
  f.close_up = typed.close_up != 0;
  // Decided by the field as it stands: a literal or database field keeps its text and kind of
  // value, and the form's first three values are not looked at.
  if (is_computed(field)) {
    f.computed = entry_at(COMPUTED_CHOICES, typed.computed).computed;
    // Dropped first, so that a sum turned into a page number does not keep the name of the field
    // it added up.
    text = nullptr;
    if (f.takes_field()) {
      if (catalogue.field_count() == 0) return refused(NO_FIELDS);
      // The pointer is the catalogue's own text, not a copy from the field pool, so it must not be
      // given to free_text.
      text = catalogue.field_name(std::clamp<int>(typed.source, 0, catalogue.field_count() - 1));
    }
    // Reset before the typed scope is read, so that a value without a scope, such as a date, ends
    // with report and level 0 whatever the form held.
    f.scope = Scope::report;
    f.level = 0;
    if (f.has_scope() && typed.scope == 1) f.scope = Scope::page;
    if (f.has_scope() && typed.scope >= 2) {
      f.scope = Scope::group;
      // The reverse of the index in format_texts: 3 gives level 2. Larger indexes are held at the
      // innermost level.
      f.level = static_cast<std::uint8_t>(std::min<int>(typed.scope - 1, GROUP_LEVELS));
    }
    const LineSection section = sheet.layout.section_of(field.line);
    // Asked last, when value, scope and level are all settled, because the rule judges them
    // together with the section of the field's line.
    if (Outcome why = computed_refusal(sheet.layout, section, f); !why) return why;
  }
  // The only writes to the field. The sheet is const here, so its modified flag is not set by this
  // call.
  field.format = f;
  field.text = text;
  return {};
}

}  // namespace mivo
