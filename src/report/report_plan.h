// What a report prints, found out once before it is written: the block of each section, the group keys, the
// fields that are added up, and whether the sheet can be printed at all.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "db/catalogue.h"
#include "platform/outcome.h"
#include "report/report_block.h"
#include "report/report_totals.h"
#include "sheet/sheet.h"

namespace mivo {

// Why a sheet is not printed; nothing is written then.
constexpr std::string_view HEADER_AND_FOOTER_TOO_TALL = "Page header and footer leave no room on a page";
constexpr std::string_view UNKNOWN_FIELD = "unknown field name in sheet";
constexpr std::string_view LABEL_WIDER_THAN_STEP = "A label is wider than the step from one label to the next";
constexpr std::string_view START_PAST_PAGE = "The label to start at is past the labels of a page";

// How a sheet's records print as labels, as the plan takes them from the
// layout: every number within its bounds, the step in columns.
struct LabelRows {
  int across = 1;
  int step = 0;
  int start = 1;
  int copies = 1;
};

class ReportPlan {
 public:
  // A sheet whose lines are all in the body and that has no group prints
  // as it always has: its block is chosen as ReportBlock::gather does, and
  // its pages break as records follow each other. Any other sheet is a
  // document of sections (see report_run.h); its body is the body lines
  // from the first to the last that has fields, each other section every
  // line marked with it.
  void gather(const Sheet& sheet, const Catalogue& catalogue);

  // A sheet that prints labels (LabelLayout::prints_labels) is a document
  // too, whose body is a label: its records print in rows of labels side by
  // side, each row as tall as the spacing and the body.
  //
  // Why the sheet cannot be printed: a page header and footer that leave no
  // line for anything else, a group key or a field a computed value takes
  // that the database does not have, a computed value where it has no
  // meaning, lines of a group that has no key, a label wider than the step
  // from one label to the next, a label to start at that lies beyond the
  // labels a page holds: Failure::refused with the message that says so.
  // Done when it can.
  const Outcome& refusal() const { return refusal_; }
  bool document() const { return document_; }
  // True when the records print in rows of labels.
  bool labels() const { return labels_; }
  const LabelRows& label_rows() const { return label_rows_; }
  // The lines of a row of labels: the spacing's blank lines and the body's.
  int row_height() const { return row_height_; }
  // True when a computed value shows the number of pages: a first pass then counts them.
  bool counts_pages() const { return counts_pages_; }

  const ReportBlock& body() const { return blocks_[BODY]; }
  // The block of a section other than the body.
  const ReportBlock& block(LineSection section) const { return blocks_[index_of(section)]; }
  int height(LineSection section) const { return block(section).line_count(); }

  // The catalogue positions of the group keys, outermost first.
  std::span<const int> group_fields() const { return {group_fields_.data(), group_fields_.size()}; }
  // The catalogue fields added up, and the slots shown, for ReportTotals::track.
  const std::vector<int>& totalled_fields() const { return totalled_; }
  const std::array<bool, ReportTotals::SLOTS>& used_slots() const { return used_slots_; }

 private:
  static constexpr std::size_t BODY = 0;
  static constexpr std::size_t SECTIONS = 5 + 2 * GROUP_LEVELS;
  static std::size_t index_of(LineSection section);
  // Notes a computed value's totals and scope; false for a field it takes
  // that the catalogue does not have.
  bool note_computed(const BlockField& entry);

  // The labels a page holds; 0 for no end.
  int labels_per_page(const Sheet& sheet) const;

  bool document_ = false;
  bool labels_ = false;
  LabelRows label_rows_;
  int row_height_ = 0;
  bool counts_pages_ = false;
  Outcome refusal_;
  std::array<ReportBlock, SECTIONS> blocks_;
  std::vector<int> group_fields_;
  std::vector<int> totalled_;
  std::array<bool, ReportTotals::SLOTS> used_slots_{};
};

}  // namespace mivo
