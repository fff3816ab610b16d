// A database and a sheet over it for the tests of reports as documents, printed at a fixed time, and the
// sections and formats they are given.
#pragma once

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/settings.h"
#include "report/report_generator.h"
#include "support/fixtures.h"

namespace mivo::test::report_doc {

// Pads a field to its length and cuts text at it: in a field of 4, "12" takes four cells and "Oslo
// Fjord" becomes "Oslo".
inline constexpr int BOTH = FLAG_FILL | FLAG_TRIM;
// The minute and second are below ten, so a report that shows them also shows whether they are
// zero-padded: 14:05:09.
inline const LocalTime RUN_TIME{2026, 12, 30, 14, 5, 9};

// Levels count from 1, the outermost group, whose key is layout.group_keys[0].
inline LineSection gh(int level) { return {Section::group_header, static_cast<std::uint8_t>(level)}; }
inline LineSection gf(int level) { return {Section::group_footer, static_cast<std::uint8_t>(level)}; }
inline constexpr LineSection RH{Section::report_header, 0};
inline constexpr LineSection PH{Section::page_header, 0};
inline constexpr LineSection PF{Section::page_footer, 0};
inline constexpr LineSection RF{Section::report_footer, 0};

// A database of the fields given and a sheet over it, printed with the run
// time above; indent 0 unless a case sets it.
struct Doc {
  // Each row needs one value per field, in the order of the fields. The catalogue is built here
  // because place() looks field names up in it.
  explicit Doc(std::vector<std::vector<std::string>> rows,
               std::vector<std::string> fields = {"name", "city", "balance"}) {
    test::DatabaseSpec spec;
    spec.fields = std::move(fields);
    spec.records = std::move(rows);
    test::write_database(base, spec);
    // The names come from spec, since the parameter was moved from above.
    std::string header = test::header_block(spec.fields);
    std::memcpy(catalogue.header().data(), header.data(), header.size());
    if (!catalogue.build()) throw std::runtime_error("bad test header");
    records.attach(posix.open_read(base + ".db").value_or(nullptr),
                   posix.open_read(base + ".x").value_or(nullptr));
    std::string tags = test::read_file(base + ".tg");
    std::memcpy(records.tags().data(), tags.data(), records.tags().size());
    sheet.start_empty_sheet();
    sheet.settings.indent = 0;
  }

  // Columns and lines count from 0. A literal's text is kept through the sheet, while other kinds
  // point to a name found in the catalogue; with a null text they keep what create_field() set.
  SheetField* place(int column, int line, std::int16_t kind, int length, int flags, const char* text) {
    SheetField* f =
        sheet.create_field(static_cast<std::int16_t>(column), static_cast<std::int16_t>(line), true)
            .value_or(nullptr);
    f->kind = kind;
    f->length = static_cast<std::int16_t>(length);
    f->flags = static_cast<std::int16_t>(flags);
    if (kind == FIELD_LITERAL) f->text = sheet.keep_text(text).value_or(nullptr);
    else if (text != nullptr) f->text = catalogue.find_name(text);
    return f;
  }
  // The length is in bytes, which equals the columns taken only for one-byte, one-cell characters.
  SheetField* lit(int column, int line, const char* text) {
    return place(column, line, FIELD_LITERAL, static_cast<int>(std::strlen(text)), BOTH, text);
  }
  // Without FLAG_FILL a value that ends its line leaves no trailing blanks for the expected text
  // to spell out.
  SheetField* db(int column, int line, const char* name, int length, int flags = FLAG_TRIM) {
    return place(column, line, FIELD_DATABASE, length, flags, name);
  }
  // The level counts only for Scope::group. A field name is needed by values such as sum, but not
  // by page or count.
  SheetField* value(int column, int line, int length, Computed c, Scope scope = Scope::report, int level = 0,
                    const char* field = nullptr, int flags = FLAG_TRIM) {
    SheetField* f = place(column, line, FIELD_COMPUTED, length, flags, field);
    f->format.computed = c;
    f->format.scope = scope;
    f->format.level = static_cast<std::uint8_t>(level);
    return f;
  }
  // Both ends are included: lines(2, 3, gf(1)) makes a footer of two lines.
  void lines(int first, int last, LineSection s) {
    for (int l = first; l <= last; ++l) sheet.layout.lines[static_cast<std::size_t>(l)] = s;
  }

  // Failure::none when the report is complete, Failure::part_way when it
  // stopped after part of it.
  Failure run() {
    // A case may change the sheet and run again; each run replaces the outcome kept in last.
    last = generator.generate_report(base, LineEnd::lf);
    return last.failure();
  }
  std::string report() const { return test::read_file(base + ".rpt"); }

  // Members are initialised in this order: base needs dir, sheet needs catalogue and settings, and
  // generator needs the four it is given.
  test::TempDir dir;
  std::string base = dir.file("db");
  PosixFiles posix;
  Settings settings;
  Catalogue catalogue;
  RecordAccess records;
  Sheet sheet{catalogue, settings.number(NumberSetting::rg_default_flags)};
  ReportGenerator generator{posix, sheet, catalogue, records, [] { return RUN_TIME; }};
  Outcome last;
};

// With two decimals and "," for thousands, -1234567.891 shows as -1,234,567.89.
// NumberFormat::AS_WRITTEN as decimals keeps those of the value.
inline NumberFormat format(Align align, int decimals, const char* thousands = "", const char* mark = ".",
                    bool blank_when_zero = false) {
  NumberFormat f;
  f.align = align;
  f.decimals = static_cast<std::int8_t>(decimals);
  f.thousands = FormatMark::of(thousands);
  f.mark = FormatMark::of(mark);
  f.blank_when_zero = blank_when_zero;
  return f;
}

}  // namespace mivo::test::report_doc
