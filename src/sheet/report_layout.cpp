// The sections of a sheet's lines, and where computed values have a meaning.
#include "sheet/report_layout.h"

#include <algorithm>

#include "sheet/sheet.h"

namespace mivo {
namespace {

// Answers whether a change to a sheet's sections, computed values or group keys fits its report
// layout, with a refusal that carries one of these messages or with a default Outcome when it
// fits. computed_refusal holds the rule for a single value; section_refusal runs it over a line's
// computed fields as if the line already stood in the new section. group_key_refusal accepts only
// changes that keep the keys without a gap from level 1 on, which group_levels relies on when it
// stops at the first empty key. The sheet and its layout are only read here.
constexpr std::string_view NO_SUCH_GROUP = "No such group: give it a key in the report layout";
constexpr std::string_view GROUP_VALUE_OUT_OF_PLACE = "A group's value has no meaning outside its group";
constexpr std::string_view PAGE_VALUE_OUT_OF_PLACE = "A page's value has no meaning in a report or page header";
constexpr std::string_view REPORT_VALUE_OUT_OF_PLACE = "The report's value has no meaning in its header";
constexpr std::string_view NUMBER_OUT_OF_PLACE = "A record's number has no meaning outside body and group lines";
constexpr std::string_view NUMBER_BY_PAGE = "A record's number counts in the report or in a group";
constexpr std::string_view OUTER_GROUPS_FIRST = "Give the outer groups their keys first";
constexpr std::string_view INNER_GROUPS_FIRST = "Take the inner groups' keys away first";
constexpr std::string_view GROUP_IN_USE = "Lines or values of the sheet belong to that group";

Outcome refused(std::string_view why) { return Outcome::failed(why, Failure::refused); }

// Levels count from 1: with two keys set, 1 and 2 pass while 0 and 3 do not.
bool has_level(const ReportLayout& layout, int level) { return level >= 1 && level <= layout.group_levels(); }

// True when the group of that level is open on a line of the section: in the
// body, and in the headers of inner levels and the footers of its own and
// inner levels.
bool group_open(LineSection s, int level) {
  // For level 2 the header G3 and the footers F2 and F3 are inside the group; G1, G2 and F1 are
  // not.
  switch (s.section) {
    case Section::body: return true;
    case Section::group_header: return s.level > level;
    case Section::group_footer: return s.level >= level;
    default: return false;
  }
}

}  // namespace

std::string_view section_mark(LineSection s) {
  static constexpr std::array<std::string_view, GROUP_LEVELS + 1> HEADERS{"G", "G1", "G2", "G3"};
  static constexpr std::array<std::string_view, GROUP_LEVELS + 1> FOOTERS{"F", "F1", "F2", "F3"};
  // The clamp keeps the index within the four table entries whatever the level holds; entry 0
  // serves a group section whose level was left at 0.
  const std::size_t level = std::min<std::size_t>(s.level, GROUP_LEVELS);
  switch (s.section) {
    case Section::body: return "B";
    case Section::report_header: return "RH";
    case Section::page_header: return "PH";
    case Section::group_header: return HEADERS[level];
    case Section::group_footer: return FOOTERS[level];
    case Section::page_footer: return "PF";
    case Section::report_footer: return "RF";
  }
  return "B";
}

int ReportLayout::group_levels() const {
  // Keys on levels 1 and 3 alone count as one level, since the walk ends at the empty second key.
  int levels = 0;
  while (levels < GROUP_LEVELS && !group_keys[static_cast<std::size_t>(levels)].empty()) ++levels;
  return levels;
}

bool ReportLayout::uses_sections() const {
  return group_levels() > 0 ||
         std::any_of(lines.begin(), lines.end(), [](LineSection s) { return s.section != Section::body; });
}

Outcome computed_refusal(const ReportLayout& layout, LineSection section, const FieldFormat& format) {
  if (!format.has_scope()) return {};
  const int level = format.level;
  if (format.scope == Scope::group) {
    if (!has_level(layout, level)) return refused(NO_SUCH_GROUP);
    if (!group_open(section, level)) return refused(GROUP_VALUE_OUT_OF_PLACE);
  }
  // A record number is settled completely in this branch; one with group scope has already passed
  // the group check above.
  if (format.computed == Computed::record_number) {
    if (format.scope == Scope::page) return refused(NUMBER_BY_PAGE);
    const bool record_at_hand = section.section == Section::body || section.is_group();
    return record_at_hand ? Outcome() : refused(NUMBER_OUT_OF_PLACE);
  }
  if (format.scope == Scope::page &&
      (section.section == Section::report_header || section.section == Section::page_header)) {
    return refused(PAGE_VALUE_OUT_OF_PLACE);
  }
  if (format.scope == Scope::report && section.section == Section::report_header) {
    return refused(REPORT_VALUE_OUT_OF_PLACE);
  }
  return {};
}

Outcome section_refusal(const Sheet& sheet, int line, LineSection section) {
  if (section.is_group() && !has_level(sheet.layout, section.level)) return refused(NO_SUCH_GROUP);
  // The fields are tested against the proposed section, not the one layout.lines holds for the
  // line, and the first refusal is the one returned.
  for (const SheetField* f = sheet.line_list(line); f != nullptr; f = f->next) {
    if (!is_computed(*f)) continue;
    if (Outcome refusal = computed_refusal(sheet.layout, section, f->format); !refusal) return refusal;
  }
  return {};
}

Outcome group_key_refusal(const Sheet& sheet, int level, std::string_view key) {
  const ReportLayout& layout = sheet.layout;
  const int levels = layout.group_levels();
  if (level < 1 || level > GROUP_LEVELS) return refused(NO_SUCH_GROUP);
  // With one key set, level 1 can get another key and level 2 a first one, while level 3 would
  // leave a gap.
  if (!key.empty()) return level <= levels + 1 ? Outcome() : refused(OUTER_GROUPS_FIRST);
  if (level > levels) return {};
  if (level < levels) return refused(INNER_GROUPS_FIRST);
  // Only the innermost level gets this far. Both the lines' sections and the fields' scopes are
  // searched, so that neither is left naming a level without a key.
  for (int line = 0; line < SHEET_LINES; ++line) {
    const LineSection s = layout.lines[static_cast<std::size_t>(line)];
    if (s.is_group() && s.level == level) return refused(GROUP_IN_USE);
    for (const SheetField* f = sheet.line_list(line); f != nullptr; f = f->next) {
      if (is_computed(*f) && f->format.has_scope() && f->format.scope == Scope::group &&
          f->format.level == level) {
        return refused(GROUP_IN_USE);
      }
    }
  }
  return {};
}

}  // namespace mivo
