// Opening a database and building a sheet in memory for in-process reports.
#include "harness/report_world.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "db/open_database.h"
#include "store/sheet_list.h"
#include "store/sheet_store.h"

namespace mivo::bench {

// Sets up a database and a sheet in memory so that reports can be written and timed without
// starting the program. Both constructors call open first, since the sheet's database fields are
// looked up by name in the catalogue. One then loads a stored sheet by its name, the other builds
// a sheet field by field from plain values. Failures while setting up are thrown, whereas generate
// hands its outcome back to the caller.
void ReportWorld::open(const std::string& base) {
  if (Outcome failure = open_database(files_, base, catalogue_, records_); !failure) {
    throw std::runtime_error(base + ": " + std::string(failure.message()));
  }
}

ReportWorld::ReportWorld(const std::string& base, const std::string& sheet_name) {
  open(base);
  SheetList list;
  SheetStore store(files_, sheet_, list, sheets_file_name(base), base + ".db");
  store.scan_sheet_names();
  Outcome loaded = store.load_named(sheet_name);
  // A sheet that loads but names fields the database lacks is refused too, because its report
  // would do less work than the benchmark means to time.
  if (!loaded || !store.unknown_field_names().empty()) {
    throw std::runtime_error(base + ".rs: cannot load the sheet " + sheet_name + " with every field");
  }
}

ReportWorld::ReportWorld(const std::string& base, const std::vector<int>& settings,
                         const std::vector<StoredSheetField>& fields) {
  open(base);
  sheet_.start_empty_sheet();
  // Checked before the indexing below. The settings 4 72 1 60 0 give indent 4, width 72, spacing
  // 1, page size 60 and repeat_records 0.
  if (settings.size() != 5) throw std::invalid_argument("a sheet has five settings");
  SheetSettings& s = sheet_.settings;
  s.indent = static_cast<std::int16_t>(settings[0]);
  s.width = static_cast<std::int16_t>(settings[1]);
  s.spacing = static_cast<std::int16_t>(settings[2]);
  s.page_size = static_cast<std::int16_t>(settings[3]);
  s.repeat_records = static_cast<std::int16_t>(settings[4]);
  for (const StoredSheetField& f : fields) {
    SheetField* field =
        sheet_.create_field(static_cast<std::int16_t>(f.column), static_cast<std::int16_t>(f.line), false)
            .value_or(nullptr);
    if (field == nullptr) throw std::runtime_error("the benchmark sheet does not fit the field pool");
    field->kind = static_cast<std::int16_t>(f.kind);
    field->length = static_cast<std::int16_t>(f.length);
    field->flags = static_cast<std::int16_t>(f.flags);
    // A literal's text is kept by the sheet, while a database field's text is the name found in
    // the catalogue.
    field->text = f.kind == FIELD_LITERAL ? sheet_.keep_text(f.text).value_or(nullptr)
                                          : sheet_.find_catalogue_name(f.text.c_str());
    sheet_.link_field(field->line, field);
  }
}

Outcome ReportWorld::generate(const std::string& name) {
  return generator_.generate_report(name, report_line_end(settings_));
}

void ReportWorld::tag_first(int n) {
  auto& tags = records_.tags();
  // Position 0 is always cleared, as index positions count from 1. Entries above n are cleared
  // too, so tags from an earlier call do not remain.
  for (std::size_t p = 0; p < tags.size(); ++p) tags[p] = p >= 1 && static_cast<int>(p) <= n ? 1 : 0;
#if __has_include("db/tag_extension.h")
  // The positions after the table's, as the tag file's extension tags them.
  std::vector<std::uint8_t> more;
  // With a table of 512 entries and n = 600, this adds 89 tags, for positions 512 to 600; with n =
  // 511 or less it adds none.
  for (int p = static_cast<int>(tags.size()); p <= n; ++p) more.push_back(1);
  // The state is taken before the tags are moved into the call.
  const TagExtension state = more.empty() ? TagExtension::none : TagExtension::used;
  records_.set_tag_extension(state, std::move(more));
#endif
}

}  // namespace mivo::bench
