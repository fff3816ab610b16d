// What a report prints, found out once before it is written: the block of each section, the group keys, the
// fields that are added up, and whether the sheet can be printed at all.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "db/catalogue.h"
#include "report/report_block.h"
#include "report/report_totals.h"
#include "sheet/sheet.h"

namespace mivo {

// Why a sheet is not printed; nothing is written then.
constexpr std::string_view HEADER_AND_FOOTER_TOO_TALL = "Page header and footer leave no room on a page";
constexpr std::string_view UNKNOWN_FIELD = "unknown field name in sheet";

class ReportPlan {
 public:
  // A sheet whose lines are all in the body and that has no group prints
  // as it always has: its block is chosen as ReportBlock::gather does, and
  // its pages break as records follow each other. Any other sheet is a
  // document of sections (see report_run.h); its body is the body lines
  // from the first to the last that has fields, each other section every
  // line marked with it.
  void gather(const Sheet& sheet, const Catalogue& catalogue);

  // Why the sheet cannot be printed: a page header and footer that leave no
  // line for anything else, a group key or a field a computed value takes
  // that the database does not have, a computed value where it has no
  // meaning, lines of a group that has no key. Empty when it can.
  std::string_view refusal() const { return refusal_; }
  bool document() const { return document_; }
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

  bool document_ = false;
  bool counts_pages_ = false;
  std::string_view refusal_;
  std::array<ReportBlock, SECTIONS> blocks_;
  std::vector<int> group_fields_;
  std::vector<int> totalled_;
  std::array<bool, ReportTotals::SLOTS> used_slots_{};
};

}  // namespace mivo
