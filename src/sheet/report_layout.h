// A sheet as a whole document: the section each sheet line belongs to, the keys of the groups, the date and
// time formats, the lines left out when empty, labels side by side; and the rules on where a computed value
// has a meaning.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/date_format.h"
#include "platform/outcome.h"
#include "sheet/field.h"

namespace mivo {

class Sheet;

// The parts of a report, in the order they print: the report header once
// before the first record, the page header at the top of every page, a
// group header before the first record of each group, the body for every
// record, a group footer after the last record of each group, the page
// footer at the foot of every page, the report footer once after the last
// record.
enum class Section : std::uint8_t {
  body,
  report_header,
  page_header,
  group_header,
  group_footer,
  page_footer,
  report_footer,
};

// The section of one sheet line.
struct LineSection {
  Section section = Section::body;
  std::uint8_t level = 0;  // 1 to GROUP_LEVELS for a group header or footer, else 0

  bool is_group() const { return section == Section::group_header || section == Section::group_footer; }
  bool operator==(const LineSection&) const = default;
};

// The short mark of a section for the margin beside a sheet line: "RH",
// "PH", "G1" to "G3" (group headers), "B", "F1" to "F3" (group footers),
// "PF", "RF".
std::string_view section_mark(LineSection section);

// The most labels a row can hold side by side.
constexpr int LABELS_ACROSS_MOST = 8;
// The most a label step, a start position or a number of copies can be.
constexpr int LABEL_NUMBER_MOST = 999;

// Labels: the body of several records printed side by side in rows, as on a
// sheet of address labels two, three or four across.
struct LabelLayout {
  std::int16_t across = 1;  // records side by side, 1 to LABELS_ACROSS_MOST
  std::int16_t step = 0;    // columns from one label's start to the next; 0: the sheet's width
  std::int16_t start = 1;   // the label position, from 1, of the first record on the first page
  std::int16_t copies = 1;  // labels of each record, one after the other

  // True when the report prints rows of labels instead of one record under
  // the other; with one across, no copies and the first position it prints
  // as a sheet always has.
  bool prints_labels() const { return across > 1 || start > 1 || copies > 1; }
  // The step, the sheet's width standing in for none.
  int step_or(int width) const { return step > 0 ? step : width; }

  bool operator==(const LabelLayout&) const = default;
};

// Everything of a sheet's document that is not a field's own. A value: it
// is copied, compared and kept whole with the sheet.
struct ReportLayout {
  std::array<LineSection, SHEET_LINES> lines{};
  // The database field each group level is keyed by, outermost first;
  // empty for a level without a group. Levels are used from the first up
  // to the first one without a key.
  std::array<std::string, GROUP_LEVELS> group_keys;
  std::string date_format{DEFAULT_DATE_FORMAT};
  std::string time_format{DEFAULT_TIME_FORMAT};
  // The lines left out of a record's block when every database field on
  // them is empty (holds nothing but blanks). Only body lines are left out,
  // and only lines that have a database field.
  std::array<bool, SHEET_LINES> hide_empty{};
  LabelLayout labels;
  // The entries of the sheet in the layout file that this version does not
  // know, as they were read, in their order; stored again as they are.
  std::vector<std::string> kept_entries;
  // Such entries about a single field, each the words after the field's
  // place; a field refers to one by its FieldFormat::kept.
  std::vector<std::string> kept_field_entries;

  // The section of a sheet line; the body for a line the sheet does not have.
  LineSection section_of(int line) const {
    return line >= 0 && line < SHEET_LINES ? lines[static_cast<std::size_t>(line)] : LineSection{};
  }
  // The number of group levels in use.
  int group_levels() const;
  // True when a line belongs to a section other than the body or a group
  // has a key: the report is then printed as a document of sections.
  bool uses_sections() const;
  // True when everything is as on a new sheet, so that the layout file
  // needs nothing of it.
  bool is_plain() const { return *this == ReportLayout{}; }

  bool operator==(const ReportLayout&) const = default;
};

// Whether a computed value can stand on a line of that section: done when it
// can, else Failure::refused with the message to show. A value has a meaning where what it is taken
// over has begun and not yet ended: a group's count, total or running number
// in the body and in the group's own and inner lines (not in its header, nor
// in outer ones), a page's in all but the report and page headers, the
// report's in all but the report header; a record's running number only in
// the body and the group lines, where a record is at hand. The page number
// and count, the date and the time stand anywhere.
Outcome computed_refusal(const ReportLayout& layout, LineSection section, const FieldFormat& format);

// Why the sheet line cannot go to that section: a group level without a
// key, or a computed value on the line that would lose its meaning there
// (Failure::refused). Done when it can.
Outcome section_refusal(const Sheet& sheet, int line, LineSection section);

// Why the group level's key cannot be set (`key` not empty) or taken away
// (`key` empty): a level is keyed only after the outer ones, and loses its
// key only when it is the innermost one and no line or value of the sheet
// belongs to it (Failure::refused). Done when it can.
Outcome group_key_refusal(const Sheet& sheet, int level, std::string_view key);

}  // namespace mivo
