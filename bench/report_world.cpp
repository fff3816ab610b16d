// Opening a database and building a sheet in memory for in-process reports.
#include "report_world.h"

#include <stdexcept>

namespace mivo::bench {

// Turns a database's three files and a list of stored fields into objects that reports can run on.
// The header is read and the catalogue built first, because fields that are not literals are later
// looked up there by name. The open files then go to the record access, the tag table is filled
// from the tag file, and the sheet is emptied before its settings and fields go in. A missing
// file, a short read or a field that does not fit throws, so generate and tag_first work on a
// fully built object.
ReportWorld::ReportWorld(const std::string& base, const std::vector<int>& settings,
                         const std::vector<StoredSheetField>& fields) {
  std::unique_ptr<File> database = files_.open_read(base + ".db");
  std::unique_ptr<File> index = files_.open_read(base + ".x");
  std::unique_ptr<File> tag_file = files_.open_read(base + ".tg");
  if (!database || !index || !tag_file) throw std::runtime_error("cannot open " + base);
  auto& header = catalogue_.header();
  if (database->read(header.data(), header.size()) != static_cast<long>(header.size()) || !catalogue_.build()) {
    throw std::runtime_error("bad header in " + base + ".db");
  }
  records_.attach(std::move(database), std::move(index));
  auto& tags = records_.tags();
  if (tag_file->read(tags.data(), tags.size()) != static_cast<long>(tags.size())) {
    throw std::runtime_error("short tag file " + base + ".tg");
  }
  sheet_.start_empty_sheet();
  // The values are taken by position, so the caller must keep the order indent, width, spacing,
  // page size, repeat records.
  if (settings.size() != 5) throw std::invalid_argument("a sheet has five settings");
  SheetSettings& s = sheet_.settings;
  s.indent = static_cast<std::int16_t>(settings[0]);
  s.width = static_cast<std::int16_t>(settings[1]);
  s.spacing = static_cast<std::int16_t>(settings[2]);
  s.page_size = static_cast<std::int16_t>(settings[3]);
  s.repeat_records = static_cast<std::int16_t>(settings[4]);
  for (const StoredSheetField& f : fields) {
    SheetField* field =
        sheet_.create_field(static_cast<std::int16_t>(f.column), static_cast<std::int16_t>(f.line), false).field;
    if (field == nullptr) throw std::runtime_error("the benchmark sheet does not fit the field pool");
    field->kind = static_cast<std::int16_t>(f.kind);
    field->length = static_cast<std::int16_t>(f.length);
    field->flags = static_cast<std::int16_t>(f.flags);
    field->text = f.kind == FIELD_LITERAL ? sheet_.keep_text(f.text).text : sheet_.find_catalogue_name(f.text.c_str());
    sheet_.link_field(field->line, field);
  }
}

ReportResult ReportWorld::generate(const std::string& name) {
  return generator_.generate_report(name, report_line_end(settings_)).result;
}

void ReportWorld::tag_first(int n) {
  auto& tags = records_.tags();
  // Entry 0 is always cleared. With n = 3 entries 1 to 3 become 1 and the rest 0; n = 0 clears the
  // whole table, so earlier tags never linger.
  for (std::size_t p = 0; p < tags.size(); ++p) tags[p] = p >= 1 && static_cast<int>(p) <= n ? 1 : 0;
}

}  // namespace mivo::bench
