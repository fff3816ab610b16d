// Reads the arguments, checks the CSV file against the formats, writes the database.
#include "mkdb/mkdb_command.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "csv/csv_reader.h"
#include "db/database_format.h"
#include "db/database_image.h"
#include "db/database_writer.h"
#include "db/failure_reason.h"
#include "mkdb/table_check.h"
#include "mkdb/tag_choice.h"
#include "text/safe_text.h"

namespace mivo::mkdb {
namespace {

constexpr tool::Option OPTIONS[] = {
    {.name = "--tag",
     .value = "all|none|N,M-K",
     .help = "the records to tag, by index position from 1: all (the default),\n"
             "none, or a list such as 1,4-7"},
    {.name = "--pad", .help = "fill a row that has fewer fields than the first row with empty values"},
};
const tool::Tool MKDB{
    .name = "mivo_mkdb",
    .options = OPTIONS,
    .operands = "file.csv database",
    .about =
        "Makes a database for mivo_rg from a CSV file: its first row names the fields, and every\n"
        "other row is one record, in the file's order.\n",
};
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

struct Arguments {
  std::string tags = "all";
  bool pad = false;
  std::string csv_file;
  std::string base;
};

// The arguments of a command line that asks for a run.
Arguments arguments_of(const tool::CommandLine& line) {
  Arguments a;
  for (const auto& [name, value] : line.options) {
    if (name == "--pad") a.pad = true;
    else a.tags = value;
  }
  a.csv_file = line.operands[0];
  a.base = line.operands[1];
  return a;
}

// The whole file, which must be a regular file; nothing after a message has gone to err.
std::optional<std::string> read_csv_file(Files& files, const std::string& path, std::ostream& err) {
  std::unique_ptr<File> file = files.open_read(path);
  std::optional<std::string> bytes = file ? read_whole(*file) : std::nullopt;
  if (!bytes) {
    tool::tell(err, MKDB, "cannot read " + safe_text(path) + because(files));
    return std::nullopt;
  }
  return bytes;
}

std::string where(const std::string& file, int line) {
  return safe_text(file) + (line > 0 ? ":" + std::to_string(line) + ": " : ": ");
}

}  // namespace

int run_mkdb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Files& files,
             bool /*out_is_terminal*/) {
  tool::CommandLine line = tool::read_command_line(MKDB, args, err);
  if (std::optional<int> status = tool::answer_without_running(MKDB, line, out, err)) return *status;
  Arguments a = arguments_of(line);

  std::optional<std::string> text = read_csv_file(files, a.csv_file, err);
  if (!text) return EXIT_REFUSED;
  std::string_view csv = *text;
  if (csv.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
    csv.remove_prefix(BYTE_ORDER_MARK.size());
    tool::tell(err, MKDB, where(a.csv_file, 0) + "the UTF-8 byte-order mark at its start is skipped");
  }
  // The first row names the fields; reading stops at the first record
  // beyond what a database can number.
  CsvTable table = parse_csv(csv, RECORDS_MAX + 1);
  if (table.too_many_rows) {
    tool::tell(err, MKDB, where(a.csv_file, table.error_line) + "record " + std::to_string(RECORDS_MAX + 1) +
                              ": a database holds at most " + std::to_string(RECORDS_MAX) +
                              " records; the rest of the file is not read");
    return EXIT_REFUSED;
  }
  if (!table.error.empty()) {
    tool::tell(err, MKDB, where(a.csv_file, table.error_line) + table.error);
    return EXIT_REFUSED;
  }
  if (a.pad && !table.rows.empty()) {
    const std::size_t width = table.rows.front().size();
    for (CsvRow& row : table.rows) row.resize(std::max(row.size(), width));
  }
  std::string title = title_line(a.base.substr(a.base.find_last_of('/') + 1));
  Refusal refusal = check_table(table, title);
  if (!refusal.text.empty()) {
    tool::tell(err, MKDB, where(a.csv_file, refusal.line) + refusal.text);
    return EXIT_REFUSED;
  }
  std::span<const CsvRow> records(table.rows.begin() + 1, table.rows.end());
  TagChoice tags = choose_tags(a.tags, records.size());
  if (!tags.error.empty()) {
    tool::tell(err, MKDB, safe_text(tags.error));
    return EXIT_USAGE;
  }
  std::string failure = write_database(files, a.base, title, table.rows.front(), records, tags.tagged);
  if (!failure.empty()) {
    tool::tell(err, MKDB, failure);
    return EXIT_REFUSED;
  }
  std::size_t tagged = 0;
  for (bool t : tags.tagged) tagged += t ? 1 : 0;
  tool::tell(out, MKDB, safe_text(a.base) + ".db, .x, .tg: " + std::to_string(table.rows.front().size()) +
                            " fields, " + std::to_string(records.size()) + " records, " + std::to_string(tagged) +
                            " tagged");
  return tool::finish_output(MKDB, out, err, EXIT_DONE);
}

}  // namespace mivo::mkdb
