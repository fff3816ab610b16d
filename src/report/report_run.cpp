// Printing the records of a report: a sheet of body lines as records follow each other, or a document of
// sections page by page.
#include "report/report_run.h"

#include <algorithm>

#include "config/date_format.h"
#include "config/number_format.h"
#include "report/field_text.h"
#include "text/characters.h"

namespace mivo {
namespace {

// Prints a report record by record, either from the index walk or from the values an earlier pass
// kept. Plain sheets count lines and break between records; documents go through place, make_room,
// begin_page and end_page, which share the line count, the open page and the room above the page
// footer. A run that only counts pages takes the same path without writing, so a decision about
// paging must come out the same in both passes. Group footers and page footers show the last
// printed record, which is copied because the record buffer is refilled by the next read.
constexpr char FORM_FEED = 12;

constexpr std::string_view INDEX_BROKEN = "Index read error";
constexpr std::string_view RECORD_UNREADABLE = "Database read error";

// The walk stopped with what was printed up to there.
Outcome stopped(std::string_view message) { return Outcome::failed(message, Failure::part_way); }

constexpr LineSection BODY{Section::body, 0};
constexpr LineSection REPORT_HEADER{Section::report_header, 0};
constexpr LineSection PAGE_HEADER{Section::page_header, 0};
constexpr LineSection PAGE_FOOTER{Section::page_footer, 0};
constexpr LineSection REPORT_FOOTER{Section::report_footer, 0};
LineSection group_header(int level) { return {Section::group_header, static_cast<std::uint8_t>(level)}; }
LineSection group_footer_of(int level) { return {Section::group_footer, static_cast<std::uint8_t>(level)}; }

int page_slot() { return ReportTotals::slot_of(Scope::page, 0); }
int group_slot(int level) { return ReportTotals::slot_of(Scope::group, level); }

}  // namespace

ReportRun::ReportRun(const Sheet& sheet, const Catalogue& catalogue, RecordAccess& records, const ReportPlan& plan,
                     BufferedWriter* writer, std::string_view line_end, const LocalTime& time, int page_count)
    : sheet_(sheet),
      catalogue_(catalogue),
      records_(records),
      plan_(plan),
      writer_(writer),
      line_end_(line_end),
      time_(time),
      page_count_(page_count) {
  totals_.track(plan.totalled_fields(), plan.used_slots());
  paging_ = sheet.settings.page_size > 0;
  room_ = sheet.settings.page_size - plan.height(PAGE_FOOTER);
  // A sheet of body lines alone is on its first page from the start.
  page_ = plan.document() ? 0 : 1;
  if (plan.labels()) {
    // One string for each body line of each label across; line i of label k is at k * lines + i.
    parts_.resize(static_cast<std::size_t>(plan.label_rows().across) *
                  static_cast<std::size_t>(plan.body().line_count()));
  }
}

void KeptRecords::clear() {
  entries_.clear();
  bytes_.clear();
  whole_ = false;
  over_ = false;
}

// The size is tested before anything is appended, so a record is kept whole or not at all. Once
// the bound is passed, over_ makes later calls return at once until clear().
void KeptRecords::keep(int position, const FieldValues& values, int field_count) {
  if (over_) return;
  // The start is an offset and not a view, because bytes_ may move as it grows.
  Entry e{position, bytes_.size(), {}};
  std::size_t size = 0;
  for (int i = 0; i < field_count; ++i) size += values.values[static_cast<std::size_t>(i)].size();
  if (bytes_.size() + size + (entries_.size() + 1) * sizeof(Entry) > KEPT_BYTES_MOST) {
    // The memory goes back too: a report of many records keeps none.
    over_ = true;
    // Swapping with an empty temporary frees the storage, which clear() would hold on to.
    std::vector<Entry>().swap(entries_);
    std::string().swap(bytes_);
    return;
  }
  for (int i = 0; i < field_count; ++i) {
    const std::string_view v = values.values[static_cast<std::size_t>(i)];
    e.lengths[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(v.size());
    bytes_.append(v);
  }
  entries_.push_back(e);
}

// Cuts the record's values out of bytes_ one after another: from a start of 10, lengths 3, 0 and 4
// give bytes 10 to 12, an empty value and bytes 13 to 16. The views last until bytes_ changes.
void KeptRecords::values(std::size_t i, FieldValues& into, int field_count) const {
  const Entry& e = entries_[i];
  std::size_t at = e.start;
  for (int f = 0; f < field_count; ++f) {
    const std::size_t n = e.lengths[static_cast<std::size_t>(f)];
    into.values[static_cast<std::size_t>(f)] = std::string_view(bytes_).substr(at, n);
    at += n;
  }
}

// A writing run with a whole set of kept records prints from it and leaves the index alone;
// otherwise the index is walked, and a counting run fills `kept` on the way. Both ways finish in
// end_report, also after a failure, so that the open page is ended.
Outcome ReportRun::run(const RecordProgress& progress, KeptRecords* kept) {
  if (writing() && kept != nullptr && kept->whole()) {
    Outcome printed;
    for (std::size_t i = 0; i < kept->size() && printed; ++i) {
      if (progress) progress(kept->position(i));
      kept->values(i, current_, catalogue_.field_count());
      printed = print_record();
    }
    return end_report(std::move(printed));
  }
  if (!writing() && kept != nullptr) kept->clear();
  records_.rewind_index();
  // The writing pass needs the values, and the counting pass the group keys
  // among them and those that tell whether a line is left out, or all of
  // them to keep.
  const bool read = writing() || kept != nullptr || !plan_.group_fields().empty() || plan_.body().hides_lines();
  Outcome walked;
  for (;;) {
    IndexEntry entry = records_.next_index_entry();
    if (entry.kind == IndexEntry::Kind::end) break;
    if (entry.kind == IndexEntry::Kind::broken) {
      walked = stopped(INDEX_BROKEN);
      break;
    }
    if (!records_.is_tagged(entry.position)) continue;
    if (progress) progress(entry.position);
    if (read) {
      if (!records_.read_record(entry.record_number, catalogue_.field_count())) {
        walked = stopped(RECORD_UNREADABLE);
        break;
      }
      take_record();
      if (!writing() && kept != nullptr) kept->keep(entry.position, current_, catalogue_.field_count());
    }
    walked = print_record();
    if (!walked) break;
  }
  // Set only when the walk reached the end of the index: a part of the records taken for the whole
  // would make the writing pass drop the rest.
  if (walked && !writing() && kept != nullptr) kept->set_whole();
  return end_report(std::move(walked));
}

// A false from the printing methods means a field the catalogue does not have. The writer is asked
// after each record, so a full disk stops the walk instead of letting it run to the end.
Outcome ReportRun::print_record() {
  if (!(plan_.document() ? document_record() : plain_record())) return stopped(UNKNOWN_FIELD);
  if (writing() && !writer_->outcome()) return stopped(REPORT_NOT_WRITTEN).caused_by(writer_->outcome());
  return {};
}

// After a failure a document gets its form feed but no footers, which would show totals of records
// that were not all read.
Outcome ReportRun::end_report(Outcome walked) {
  if (!plan_.document()) {
    // The last page is ended, also after a failure.
    plain_end();
  } else if (!walked) {
    if (page_open_) form_feed();
  } else if (!document_end()) {
    return stopped(UNKNOWN_FIELD);
  }
  return walked;
}

// Takes views, not copies: they hold until the next record is read, so whatever must outlive it
// has to be copied.
void ReportRun::take_record() {
  for (int i = 0; i < catalogue_.field_count(); ++i) {
    current_.values[static_cast<std::size_t>(i)] = records_.field_value(i);
  }
}

bool ReportRun::plain_record() {
  const SheetSettings& settings = sheet_.settings;
  const ReportBlock& block = plan_.body();
  if (settings.repeat_records == 0) {
    auto height = static_cast<std::int16_t>(settings.spacing + block.shown_lines(current_));
    plain_page_lines_ = static_cast<std::int16_t>(plain_page_lines_ + height);
    // Reaching the page size already breaks: with 60 lines and records of 6, the tenth would make
    // 60 and opens a new page, so nine stand on each.
    if (plain_page_lines_ >= settings.page_size) {
      // This record opens the new page.
      form_feed();
      plain_page_lines_ = height;
      ++page_;
      totals_.start(page_slot());
    }
  }
  if (writing()) {
    // Added after a page break has restarted the page totals and before the lines are printed, so
    // the record counts on its own page and its lines show totals that include it.
    totals_.add_record(current_);
    for (int i = 0; i < settings.spacing; ++i) writer_->write(line_end_);
    for (int i = 0; i < block.line_count(); ++i) {
      if (!block.hidden(i, current_) && !print_line(block, i, BODY, current_)) return false;
    }
  }
  // Here the form feed follows the record and plain_page_lines_ stays 0, so plain_end adds no
  // empty page.
  if (settings.repeat_records != 0) {
    form_feed();
    ++page_;
    totals_.start(page_slot());
  }
  return true;
}

void ReportRun::plain_end() {
  if (plain_page_lines_ != 0) form_feed();
}

// The order matters: the old groups' footers come first, then the page breaks, the restart of the
// new groups' totals and their headers, and last the record itself. Each step shows totals or
// values that the next one changes.
bool ReportRun::document_record() {
  const std::span<const int> keys = plan_.group_fields();
  const int levels = static_cast<int>(keys.size());
  // The outermost level whose group begins with this record; an outer
  // group's change begins every inner one.
  int changed = 0;
  // The search stops at the outermost change: with two levels, a new first key closes 2 then 1 and
  // opens 1 then 2, even if the second key is equal. The first record opens every level.
  for (int l = 1; l <= levels && changed == 0; ++l) {
    const std::string_view key = current_.values[static_cast<std::size_t>(keys[static_cast<std::size_t>(l - 1)])];
    if (!any_record_ || key != keys_[static_cast<std::size_t>(l - 1)]) changed = l;
  }
  if (changed > 0) {
    if (any_record_) {
      // A group's labels end with it.
      end_row();
      for (int l = levels; l >= changed; --l) {
        if (!group_footer(l)) return false;
      }
    }
    for (int l = changed; l <= levels; ++l) {
      // Copied into a string, since the view would show the next record's bytes when the keys are
      // compared again.
      keys_[static_cast<std::size_t>(l - 1)] =
          std::string(current_.values[static_cast<std::size_t>(keys[static_cast<std::size_t>(l - 1)])]);
    }
  }
  const SheetSettings& settings = sheet_.settings;
  // A record that joins a row of labels already placed needs no room.
  if (settings.repeat_records != 0 && body_on_page_ && !row_open_) end_page();

  int headers = 0;
  for (int l = std::max(changed, 1); changed > 0 && l <= levels; ++l) headers += plan_.height(group_header(l));
  int body = std::max<int>(settings.spacing, 0) + plan_.body().shown_lines(current_);
  // A row already open has had its lines reserved by open_row, so a label joining it asks for
  // none.
  if (plan_.labels()) body = row_open_ ? 0 : plan_.row_height();
  // Headers and body that fit on one page move to the next together, so a group header is not left
  // alone at the foot of a page. Taller ones are placed piece by piece and may break.
  const bool together = fits_a_page(headers + body);
  if (together) place(headers + body, current_);
  if (changed > 0) {
    // Restarted after the old footers have shown these totals and before any new header is
    // printed.
    for (int l = changed; l <= levels; ++l) totals_.start(group_slot(l));
    for (int l = changed; l <= levels; ++l) {
      if (!together) place(plan_.height(group_header(l)), current_);
      if (!print_block(group_header(l), current_, true)) return false;
    }
  }
  if (!together) place(body, current_);
  // Added after the headers, which is why emit_computed counts one more for a group header, and
  // after the placing, so that the page totals count the record on its new page.
  if (writing()) totals_.add_record(current_);
  if (plan_.labels()) {
    // A row's lines are written after its last label: its values stand
    // for the last record printed from the first copy on.
    keep_last();
    any_record_ = true;
    return label_copies();
  }
  for (int i = 0; i < settings.spacing; ++i) {
    make_room(current_);
    blank_line();
    content_ = true;
  }
  if (!print_block(BODY, current_, true)) return false;
  body_on_page_ = true;
  any_record_ = true;
  // Comes after the body, so a page footer printed by a break inside the body still shows the
  // record before, if there is one.
  keep_last();
  return true;
}

void ReportRun::keep_last() {
  if (!writing()) return;
  // The views of the record just printed point into the record buffer,
  // which the next read fills anew.
  last_bytes_.clear();
  // All bytes are appended before a view is made, since growing the string could move it and leave
  // earlier views dangling.
  for (int i = 0; i < catalogue_.field_count(); ++i) last_bytes_.append(current_.values[static_cast<std::size_t>(i)]);
  std::size_t at = 0;
  for (int i = 0; i < catalogue_.field_count(); ++i) {
    const std::size_t n = current_.values[static_cast<std::size_t>(i)].size();
    last_.values[static_cast<std::size_t>(i)] = std::string_view(last_bytes_).substr(at, n);
    at += n;
  }
}

// Copies fill the open row from row_filled_ on: with 3 across, 2 filled and 2 copies to print, the
// first completes and writes the row and the second opens another.
bool ReportRun::label_copies() {
  const ReportBlock& block = plan_.body();
  const int lines = block.line_count();
  const LabelRows& rows = plan_.label_rows();
  for (int copy = 0; copy < rows.copies; ++copy) {
    if (!row_open_) open_row();
    const std::size_t first = static_cast<std::size_t>(row_filled_) * static_cast<std::size_t>(lines);
    ++row_filled_;
    if (writing()) {
      // The lines left out move the label's other lines up.
      std::size_t at = first;
      for (int i = 0; i < lines; ++i) {
        if (block.hidden(i, current_)) continue;
        if (!compose_line(block, i, BODY, current_, parts_[at++])) return false;
      }
    }
    if (row_filled_ >= rows.across) end_row();
  }
  return true;
}

void ReportRun::open_row() {
  const LabelRows& rows = plan_.label_rows();
  for (std::string& part : parts_) part.clear();
  row_filled_ = 0;
  if (first_row_) {
    first_row_ = false;
    // The labels before the start stay blank: a start of 8 with 3 across skips 7, which makes two
    // blank rows and one blank label in the row that follows.
    int blank = rows.start - 1;
    for (; blank >= rows.across; blank -= rows.across) {
      place(plan_.row_height(), current_);
      write_row();
    }
    row_filled_ = blank;
  }
  if (sheet_.settings.repeat_records != 0 && body_on_page_) end_page();
  // place counts no lines, it only turns the page when needed, so asking again for room that
  // document_record found does no harm.
  place(plan_.row_height(), current_);
  row_open_ = true;
}

void ReportRun::end_row() {
  if (!row_open_) return;
  write_row();
  row_open_ = false;
}

// Writes the row line by line across all its labels, then empties the parts, so a label that is
// not filled next time prints nothing. make_room is asked for each line because a row may be
// taller than a page.
void ReportRun::write_row() {
  const FieldValues& values = last_values();
  const LabelRows& rows = plan_.label_rows();
  const int lines = plan_.body().line_count();
  for (int i = 0; i < sheet_.settings.spacing; ++i) {
    make_room(values);
    blank_line();
    content_ = true;
  }
  for (int i = 0; i < lines; ++i) {
    make_room(values);
    if (writing()) {
      line_.clear();
      write_blanks(line_, sheet_.settings.indent);
      // Cells written after the indent: a label starts where the step puts
      // it, or right after the text of the one before that runs past it.
      int at = 0;
      for (int k = 0; k < rows.across; ++k) {
        const std::string& part = parts_[static_cast<std::size_t>(k * lines + i)];
        // `at` stays where it is, so the blanks before the next label cover the empty one as well.
        if (part.empty()) continue;
        const int column = k * rows.step;
        // With a step of 30 and a first part 33 cells wide, the second label is due at column 30
        // but follows at 33, without blanks.
        write_blanks(line_, column - at);
        line_ += part;
        at = std::max(at, column) + text_width(part);
      }
      line_ += line_end_;
      writer_->write(line_);
    }
    ++lines_;
    content_ = true;
  }
  for (std::string& part : parts_) part.clear();
  body_on_page_ = true;
}

// Uses last_values() because on a group change current_ already holds the first record of the next
// group.
bool ReportRun::group_footer(int level) {
  place(plan_.height(group_footer_of(level)), last_values());
  return print_block(group_footer_of(level), last_values(), true);
}

// The last row goes out before the footers, which close from the innermost group outwards. A
// report with no record, no report footer and no report header has no page at all.
bool ReportRun::document_end() {
  end_row();
  if (any_record_) {
    for (int l = static_cast<int>(plan_.group_fields().size()); l >= 1; --l) {
      if (!group_footer(l)) return false;
    }
  }
  place(plan_.height(REPORT_FOOTER), last_values());
  if (!print_block(REPORT_FOOTER, last_values(), true)) return false;
  // Without a record, a report header still makes the report's one page.
  if (pages_ == 0 && !page_open_ && plan_.height(REPORT_HEADER) > 0) begin_page(current_);
  if (page_open_) end_page();
  return true;
}

const FieldValues& ReportRun::last_values() const { return any_record_ ? last_ : current_; }

// Measures against an otherwise empty page: a room of 58 under a page header of 3 leaves 55 lines.
bool ReportRun::fits_a_page(int height) const { return !paging_ || height <= room_ - plan_.height(PAGE_HEADER); }

// Turns the page if `height` lines do not fit in what is left of it. A piece taller than a page
// stays where it is, as moving it would not help; make_room then breaks it line by line.
void ReportRun::place(int height, const FieldValues& values) {
  if (height <= 0) return;
  if (!page_open_) begin_page(values);
  if (!paging_ || lines_ + height <= room_ || !fits_a_page(height)) return;
  // A page that holds only its page header has no more room than the next.
  if (!content_ && lines_ <= plan_.height(PAGE_HEADER)) return;
  end_page();
  begin_page(values);
}

// The page's state is set before anything is printed, because the report header asks make_room for
// its lines and may come back here for the next page.
void ReportRun::begin_page(const FieldValues& values) {
  ++page_;
  lines_ = 0;
  page_open_ = true;
  content_ = false;
  body_on_page_ = false;
  totals_.start(page_slot());
  const int page = page_;
  if (page == 1) print_block(REPORT_HEADER, values, false);
  // A report header that ran over a page break left its page headers on
  // the pages it reached.
  if (page_ != page) return;
  const int header = plan_.height(PAGE_HEADER);
  // If the report header leaves too little room, it keeps the first page to itself: 56 lines and a
  // page header of 3 do not fit in 58, so the page header starts on page 2.
  if (page == 1 && paging_ && header > 0 && lines_ + header > room_) {
    end_page();
    begin_page(values);
    return;
  }
  // Must not break: make_room could end this page and begin another from within its own beginning.
  print_block(PAGE_HEADER, values, false, false);
}

void ReportRun::end_page() {
  if (!page_open_) return;
  if (plan_.height(PAGE_FOOTER) > 0) {
    while (lines_ < room_) blank_line();
    print_block(PAGE_FOOTER, last_values(), false, false);
  }
  form_feed();
  page_open_ = false;
}

void ReportRun::make_room(const FieldValues& values) {
  if (!page_open_) {
    begin_page(values);
  } else if (paging_ && lines_ >= room_) {
    end_page();
    begin_page(values);
  }
}

// Lines are counted in both passes and composed only when writing. `content` is false for headers
// that belong to the page, so that place can tell a page still waiting for its first content.
bool ReportRun::print_block(LineSection section, const FieldValues& values, bool content, bool may_break) {
  const ReportBlock& block = section.section == Section::body ? plan_.body() : plan_.block(section);
  for (int i = 0; i < block.line_count(); ++i) {
    if (block.hidden(i, values)) continue;
    if (may_break) make_room(values);
    if (writing() && !print_line(block, i, section, values)) return false;
    ++lines_;
    if (content) content_ = true;
  }
  return true;
}

void ReportRun::blank_line() {
  if (writing()) writer_->write(line_end_);
  ++lines_;
}

// pages_ counts the pages ended, in both passes; page_ is the number of the page being printed.
void ReportRun::form_feed() {
  if (writing()) writer_->put(FORM_FEED);
  ++pages_;
}

bool ReportRun::print_line(const ReportBlock& block, int i, LineSection section, const FieldValues& values) {
  line_.clear();
  write_blanks(line_, sheet_.settings.indent);
  const bool whole = compose_line(block, i, section, values, line_);
  // A line that fails stays in the report as far as it was made.
  if (whole) line_ += line_end_;
  writer_->write(line_);
  return whole;
}

// Builds the line from the gaps between sheet columns. After a close-up field that printed, a gap
// shrinks to one blank at most: "Ann" in columns 0 to 9 and "Lee" at column 15 give "Ann Lee".
// After one that printed nothing, the next field takes over its blanks and so stands in its place.
bool ReportRun::compose_line(const ReportBlock& block, int i, LineSection section, const FieldValues& values,
                             std::string& text) {
  int column = 0;
  bool after_close_up = false;  // the field before closed up
  bool printed = false;         // and printed something
  int carried = 0;              // the blanks before it, when it printed nothing
  for (const BlockField& entry : block.fields(i)) {
    const SheetField& field = *entry.field;
    int gap = field.column - column;
    if (after_close_up) gap = printed ? std::clamp(gap, 0, 1) : carried;
    const bool close_up = field.format.close_up;
    // The blanks before a field that closes up wait for what it prints.
    if (!close_up) write_blanks(text, gap);
    const std::size_t start = text.size();
    std::optional<int> used = emit_field(entry, section, values, text);
    if (!used) return false;
    if (close_up) {
      while (text.size() > start && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
      printed = text.size() > start;
      carried = std::max(gap, 0);
      if (printed) text.insert(start, static_cast<std::size_t>(carried), ' ');
    }
    after_close_up = close_up;
    // Advances by the field's length, not by what was printed, so the next gap is measured on the
    // sheet's layout.
    column = field.column + *used;
  }
  return true;
}

// Appends what the field prints and returns the cells it takes on the sheet, or nothing for a
// database field not in the catalogue, which ends the report with UNKNOWN_FIELD.
std::optional<int> ReportRun::emit_field(const BlockField& entry, LineSection section, const FieldValues& values,
                                         std::string& text) {
  const SheetField& field = *entry.field;
  if (entry.computed) {
    emit_computed(entry, section, text);
    return field.length;
  }
  // The value's own bytes, never converted.
  std::string_view value = entry.text;
  FieldFit fit = entry.literal_fit;
  if (field.kind == FIELD_DATABASE) {
    int i = entry.catalogue_field;
    if (i < 0) return std::nullopt;
    value = values.values[static_cast<std::size_t>(i)];
    if (entry.formatted) {
      // A value that reads as a number is shown by the number format with the decimals it was
      // written with; other text is aligned as it stands.
      if (std::optional<Decimal> number = read_decimal(value)) {
        emit_formatted(format_number(ExactDecimal(*number), field.format.number,
                                     static_cast<int>(number->written_decimals)),
                       true, field, text);
      } else {
        emit_formatted(value, false, field, text);
      }
      return field.length;
    }
    fit = fit_field(value, field.length, field.flags);
  }
  text.append(value.substr(0, fit.bytes));
  write_blanks(text, fit.blanks);
  return field.length;
}

// Works out the number and lets the shared last line format it; dates, times and empty results
// return early as text. Totals are read from the slot of the value's scope, so what they show
// depends on when document_record restarts and adds to them.
void ReportRun::emit_computed(const BlockField& entry, LineSection section, std::string& text) {
  const SheetField& field = *entry.field;
  const FieldFormat& f = field.format;
  const ReportLayout& layout = sheet_.layout;
  const int slot = f.has_scope() ? ReportTotals::slot_of(f.scope, f.level) : 0;
  ExactDecimal number;
  int written = 0;
  switch (f.computed) {
    case Computed::none: return emit_formatted({}, false, field, text);
    case Computed::date: return emit_formatted(format_date_time(layout.date_format, time_), false, field, text);
    case Computed::time: return emit_formatted(format_date_time(layout.time_format, time_), false, field, text);
    case Computed::page: number = ExactDecimal::whole_number(static_cast<std::uint64_t>(page_)); break;
    case Computed::page_count: number = ExactDecimal::whole_number(static_cast<std::uint64_t>(page_count_)); break;
    case Computed::record_number: {
      // A group header stands before the record it begins, which is not counted yet.
      const std::uint32_t before = section.section == Section::group_header ? 1 : 0;
      number = ExactDecimal::whole_number(totals_.records(slot) + before);
      break;
    }
    case Computed::count: number = ExactDecimal::whole_number(totals_.records(slot)); break;
    case Computed::sum:
    case Computed::minimum:
    case Computed::maximum:
    case Computed::average: {
      const FieldTotals& t = totals_.field(slot, entry.catalogue_field);
      written = t.written_decimals;
      if (f.computed == Computed::sum) {
        number = t.sum;
        break;
      }
      // Of no numbers there is no least, greatest or average one.
      if (t.numbers == 0) return emit_formatted({}, false, field, text);
      if (f.computed == Computed::minimum) number = t.minimum;
      if (f.computed == Computed::maximum) number = t.maximum;
      if (f.computed == Computed::average) {
        // A quotient has no written decimals of its own, so the format sets its places, or the
        // added values do when it says AS_WRITTEN: a sum of 10.0 over 4 numbers at one place is
        // 2.5.
        const int places = f.number.decimals == NumberFormat::AS_WRITTEN ? written : f.number.decimals;
        number = t.sum.divided(t.numbers, places);
      }
      break;
    }
  }
  emit_formatted(format_number(number, f.number, written), true, field, text);
}

void ReportRun::emit_formatted(std::string_view text, bool number, const SheetField& field, std::string& into) {
  // A number too long is counted and the report goes on. Fields are composed only when writing, so
  // a counting pass adds nothing here.
  if (!write_aligned(into, text, number, field)) ++too_long_;
}

}  // namespace mivo
