// Gathering the sections of a report and checking that it can be printed.
#include "report/report_plan.h"

#include <algorithm>

namespace mivo {

// Sorts a sheet's lines into one block per section and finds out, before anything is written,
// whether the sheet can print. The gathering fills the blocks first, since the heights, totals and
// label checks after it are taken from them. A failed check leaves its message in refusal_, and
// the checks from the line loop on run or write only while none is set. index_of gives a section
// its place in blocks_, the clamped level keeping group headers and footers inside the array.
std::size_t ReportPlan::index_of(LineSection s) {
  const std::size_t level = static_cast<std::size_t>(std::clamp<int>(s.level, 1, GROUP_LEVELS));
  switch (s.section) {
    case Section::body: return BODY;
    case Section::report_header: return 1;
    case Section::page_header: return 2;
    case Section::page_footer: return 3;
    case Section::report_footer: return 4;
    case Section::group_header: return 4 + level;
    case Section::group_footer: return 4 + GROUP_LEVELS + level;
  }
  return BODY;
}

// The slot is marked before the field is looked at, so a value that takes no field, such as a
// count, still gets its totals kept. A field shown by several computed values enters totalled_
// once.
bool ReportPlan::note_computed(const BlockField& entry) {
  const FieldFormat& f = entry.field->format;
  if (f.computed == Computed::page_count) counts_pages_ = true;
  if (!f.has_scope()) return true;
  used_slots_[static_cast<std::size_t>(ReportTotals::slot_of(f.scope, f.level))] = true;
  if (!f.takes_field()) return true;
  if (entry.catalogue_field < 0) return false;
  if (std::find(totalled_.begin(), totalled_.end(), entry.catalogue_field) == totalled_.end()) {
    totalled_.push_back(entry.catalogue_field);
  }
  return true;
}

// A plan is gathered again for each run, so all it noted before is reset first. Every block is
// emptied too, because a sheet that is no document fills the body alone.
void ReportPlan::gather(const Sheet& sheet, const Catalogue& catalogue) {
  const ReportLayout& layout = sheet.layout;
  const SheetSettings& settings = sheet.settings;
  labels_ = layout.labels.prints_labels();
  document_ = layout.uses_sections() || labels_;
  counts_pages_ = false;
  refusal_ = {};
  group_fields_.clear();
  totalled_.clear();
  used_slots_ = {};
  for (ReportBlock& b : blocks_) b.gather_lines(sheet, catalogue, {});

  if (!document_) {
    blocks_[BODY].gather(sheet, catalogue);
  } else {
    std::array<std::vector<int>, SECTIONS> lines;
    for (int line = 0; line < SHEET_LINES; ++line) {
      lines[index_of(layout.lines[static_cast<std::size_t>(line)])].push_back(line);
    }
    // The body runs from its first line with fields to its last.
    std::vector<int>& body = lines[BODY];
    auto has_fields = [&sheet](int line) { return !sheet.line_is_empty(line); };
    body.erase(body.begin(), std::find_if(body.begin(), body.end(), has_fields));
    body.erase(std::find_if(body.rbegin(), body.rend(), has_fields).base(), body.end());
    for (std::size_t i = 0; i < SECTIONS; ++i) blocks_[i].gather_lines(sheet, catalogue, lines[i], i == BODY);
    for (int level = 1; level <= layout.group_levels(); ++level) {
      const std::string& key = layout.group_keys[static_cast<std::size_t>(level - 1)];
      // A key that is not found is pushed as well, so that group_fields_ keeps one entry per
      // level; the refusal set next keeps it from being used as an index.
      group_fields_.push_back(catalogue.find_field(key.c_str()));
      if (group_fields_.back() < 0) refusal_ = Outcome::failed(UNKNOWN_FIELD, Failure::refused);
    }
    const int frame = height({Section::page_header, 0}) + height({Section::page_footer, 0});
    // At least one line must be left for content: a page of 10 lines takes a header of 6 with a
    // footer of 3, but not with one of 4.
    if (frame > 0 && frame >= settings.page_size) {
      refusal_ = Outcome::failed(HEADER_AND_FOOTER_TOO_TALL, Failure::refused);
    }
  }

  for (int line = 0; line < SHEET_LINES && refusal_; ++line) {
    LineSection section = document_ ? layout.lines[static_cast<std::size_t>(line)] : LineSection{};
    refusal_ = section_refusal(sheet, line, section);
  }
  for (const ReportBlock& b : blocks_) {
    for (int i = 0; i < b.line_count(); ++i) {
      for (const BlockField& entry : b.fields(i)) {
        // note_computed comes before the test of refusal_, so totals and slots are noted in full
        // and an earlier refusal keeps its message.
        if (is_computed(*entry.field) && !note_computed(entry) && refusal_) {
          refusal_ = Outcome::failed(UNKNOWN_FIELD, Failure::refused);
        }
      }
    }
  }

  const LabelLayout& labels = layout.labels;
  label_rows_ = {std::clamp<int>(labels.across, 1, LABELS_ACROSS_MOST),
                 std::max(labels.step_or(settings.width), 0), std::max<int>(labels.start, 1),
                 std::max<int>(labels.copies, 1)};
  row_height_ = std::max<int>(settings.spacing, 0) + body().line_count();
  if (labels_ && refusal_) {
    // The step matters from two labels across on. A width equal to the step passes: the labels
    // then touch without overlapping.
    if (label_rows_.across > 1 && body().width() > label_rows_.step) {
      refusal_ = Outcome::failed(LABEL_WIDER_THAN_STEP, Failure::refused);
    }
    const int per_page = labels_per_page(sheet);
    if (per_page > 0 && label_rows_.start > per_page && refusal_) {
      refusal_ = Outcome::failed(START_PAST_PAGE, Failure::refused);
    }
  }
}

// For 3 across, 60 lines a page, a header of 2, a footer of 1 and rows of 6 lines, 57 lines hold 9
// rows, so 27 labels: a start of 28 is refused. A result of 0 sets no bound on the start.
int ReportPlan::labels_per_page(const Sheet& sheet) const {
  const int across = label_rows_.across;
  // With one record per page, each row of labels has a page of its own.
  if (sheet.settings.repeat_records != 0) return across;
  if (sheet.settings.page_size <= 0 || row_height_ == 0) return 0;
  const int room = sheet.settings.page_size - height({Section::page_header, 0}) - height({Section::page_footer, 0});
  // A row taller than a page runs over the page break: one row a page.
  return across * std::max(room / row_height_, 1);
}

}  // namespace mivo
