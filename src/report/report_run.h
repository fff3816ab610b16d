// One pass of a report over the tagged records: the pass that writes it, or the one before that only counts
// its pages.
//
// A sheet of body lines alone prints as it always has. A document of
// sections prints, page by page: the report header once at the top of the
// first page, the page header at the top of every page (on the first page
// after the report header); for each record its group headers, from the
// outermost level that changed inward (a group is a run of consecutive
// records with the same key), its body (the spacing's blank lines, then the
// body lines) and, after the last record of a group, the group footers
// from the innermost level outward; after the last record the report
// footer. A page holds page_size lines: when a page footer is there, blank
// lines fill the page down to it, so that every page has exactly that many
// lines; every page ends with a form feed. A section that does not fit in
// what is left of the page begins a new one, unless it would not fit on an
// empty page either, in which case it is printed where it is and runs on
// over the page break. The group headers that begin at a record go with its
// body when they all fit on one page. With repeat records "No", every
// record's headers and body begin a new page. A page size of 0 or less
// makes one page without end (no page header or footer can be had then).
//
// On a sheet of labels the body is a label: the records fill rows of labels
// side by side, a record's copies one after the other, and a row prints once
// it is full, at the next group, or at the end; a row is as tall as the
// spacing and the body, a label whose lines are left out when empty moving
// its other lines up, and it is placed on the page as a section is. The
// first row of the report begins at the label position to start at: the
// positions before it are blank, as whole blank rows and blank places in the
// row. Group headers and footers print between rows, so a group's first
// record begins a row. With repeat records "No" every row begins a new page.
//
// A line of a row is the indent, then each label's line at its place, the
// step's columns after the one before: blanks fill up to it, and a label
// whose text runs past its step pushes the next one right. Trailing blanks
// are those of the last label that has text on the line, as a line of a
// sheet of one label across has them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/catalogue.h"
#include "db/records.h"
#include "platform/buffered_writer.h"
#include "platform/clock.h"
#include "report/report_plan.h"
#include "report/report_totals.h"
#include "sheet/sheet.h"

namespace mivo {

// Told as a report is written: the index position of each tagged record
// before it is written.
using RecordProgress = std::function<void(int position)>;

// The message of a report file that could not be written whole.
constexpr std::string_view REPORT_NOT_WRITTEN = "Cannot write report file";

// The tagged records a first pass met, with their values, kept for the pass
// that writes: the index is walked and the records are read only once. At
// most KEPT_BYTES_MOST of them are kept (the values of 511 records of 1,024
// bytes fit): a report of more records than that reads them again instead.
class KeptRecords {
 public:
  static constexpr std::size_t KEPT_BYTES_MOST = 1 << 20;

  void clear();
  // Keeps the record; one more than the bytes allow lets go of every record
  // kept, and no more are kept until the next clear().
  void keep(int position, const FieldValues& values, int field_count);
  // The walk that kept them reached the end of the index.
  void set_whole() { whole_ = true; }
  // Every record of the walk is kept.
  bool whole() const { return whole_ && !over_; }

  std::size_t size() const { return entries_.size(); }
  int position(std::size_t i) const { return entries_[i].position; }
  // The values of the i-th record kept.
  void values(std::size_t i, FieldValues& into, int field_count) const;

 private:
  struct Entry {
    int position;
    std::size_t start;  // where its values begin in bytes_
    std::array<std::uint16_t, FIELDS_MAX> lengths;
  };
  std::vector<Entry> entries_;
  std::string bytes_;
  bool whole_ = false;
  bool over_ = false;  // more than KEPT_BYTES_MOST were met
};

class ReportRun {
 public:
  // `writer` is where the pass writes, with that line end; nullptr for the
  // pass that only counts pages. `time` is the run's date and time,
  // `page_count` the pages a first pass counted.
  ReportRun(const Sheet& sheet, const Catalogue& catalogue, RecordAccess& records, const ReportPlan& plan,
            BufferedWriter* writer, std::string_view line_end, const LocalTime& time, int page_count);

  // Walks the index from its start and prints every tagged record, then
  // ends the report; done when the walk reached the end of the index, else
  // the failure (Failure::part_way, what was printed stays). With `kept`, the counting pass keeps the records it
  // reads there, and the writing pass takes them from there instead of the
  // files when the counting pass kept them all.
  Outcome run(const RecordProgress& progress, KeptRecords* kept = nullptr);

  // The pages the pass began.
  int pages() const { return pages_; }
  // The numbers that were too long for their fields and show as "#".
  int too_long() const { return too_long_; }

 private:
  bool writing() const { return writer_ != nullptr; }
  // The values of the record just read.
  void take_record();
  // Prints the record whose values are current; done, or the failure.
  Outcome print_record();
  // Ends the report after the records, after the walk's failure when there
  // was one; done, or the failure.
  Outcome end_report(Outcome walked);

  // A sheet of body lines alone.
  bool plain_record();
  void plain_end();

  // A document of sections.
  bool document_record();
  bool document_end();
  bool group_footer(int level);
  // Makes room for `height` lines of one section or of sections kept
  // together: a new page when they do not fit in what is left and would
  // fit on an empty one. `values` are those a new page's header shows.
  void place(int height, const FieldValues& values);
  // True when that many lines fit on a page below its header.
  bool fits_a_page(int height) const;
  void begin_page(const FieldValues& values);
  // Labels: the record's copies into the rows.
  bool label_copies();
  // Places the next row of labels on the page; before the report's first
  // row, the blank rows and places in front of the position to start at.
  void open_row();
  // Writes the row of labels open, if any.
  void end_row();
  void write_row();
  // Keeps the current record's values as the last one printed.
  void keep_last();
  void end_page();
  // The values of the last record printed, or before any the first one:
  // what a page footer, a group footer and the report footer show.
  const FieldValues& last_values() const;
  // Prints a section's lines; `content` tells whether they count as what a
  // page holds beyond its headers. A line that finds the page full begins a
  // new one, except in a page footer.
  bool print_block(LineSection section, const FieldValues& values, bool content, bool may_break = true);
  // Opens a page for the next line when none is open, or a new one when
  // the page is full.
  void make_room(const FieldValues& values);
  void blank_line();
  void form_feed();

  // One line of a block and its fields, from the record's values.
  bool print_line(const ReportBlock& block, int i, LineSection section, const FieldValues& values);
  // Adds the fields of a block's line to the text; false for a database
  // field the catalogue does not have, the text then ending before it.
  // Gaps are measured from where the field before ends on the sheet; after
  // a field that closes up, the next follows after one blank (none when the
  // sheet puts it right at that field's end), or, when the field printed
  // nothing, after the blanks that came before that field, and none at the
  // line's end.
  bool compose_line(const ReportBlock& block, int i, LineSection section, const FieldValues& values,
                    std::string& text);
  // Adds the field's text; the columns the field takes, or nothing for a
  // database field the catalogue does not have.
  std::optional<int> emit_field(const BlockField& entry, LineSection section, const FieldValues& values,
                                std::string& text);
  void emit_computed(const BlockField& entry, LineSection section, std::string& text);
  // Adds the text of a value shown by its field's format, counting a number too long for it.
  void emit_formatted(std::string_view text, bool number, const SheetField& field, std::string& into);

  const Sheet& sheet_;
  const Catalogue& catalogue_;
  RecordAccess& records_;
  const ReportPlan& plan_;
  BufferedWriter* writer_;
  std::string_view line_end_;
  LocalTime time_;
  int page_count_;

  FieldValues current_;
  // The record printed before the current one, kept for the footers.
  std::string last_bytes_;
  FieldValues last_;
  bool any_record_ = false;
  std::array<std::string, GROUP_LEVELS> keys_;  // the group keys of the last record
  ReportTotals totals_;

  // Pages: one is open from its first line to its form feed.
  std::int16_t plain_page_lines_ = 0;  // as records follow each other on a sheet of body lines alone
  int page_ = 0;                       // the page number
  int pages_ = 0;
  int lines_ = 0;                      // lines written on the page
  bool page_open_ = false;
  bool content_ = false;               // the page holds more than its headers
  bool body_on_page_ = false;
  bool paging_ = false;                // pages have a size
  int room_ = 0;                       // the lines above the page footer
  int too_long_ = 0;

  std::string line_;  // the line being made, written whole

  // Labels: a row is open from its placing to its writing.
  bool row_open_ = false;
  bool first_row_ = true;
  int row_filled_ = 0;  // the positions of the open row taken, blank ones too
  // The text of each label's lines in the open row: label k's line i at
  // k * body lines + i; empty for a line with no text.
  std::vector<std::string> parts_;
};

}  // namespace mivo
