// Reads the arguments, checks the CSV file against the formats, writes the database.
#include "mkdb/mkdb_command.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "mkdb/csv.h"
#include "mkdb/database_image.h"
#include "mkdb/database_writer.h"
#include "mkdb/message_text.h"
#include "mkdb/tag_choice.h"

namespace mivo::mkdb {
namespace {

constexpr const char* PREFIX = "mivo_mkdb: ";
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::size_t READ_BYTES = 64 * 1024;

struct Arguments {
  std::string tags = "all";
  bool pad = false;
  std::string csv_file;
  std::string base;
};

// What the command line asks for.
enum class Request { run, help, version, usage_error };

// Reads the words into `a`; after a usage error its message has gone to err.
Request read_arguments(const std::vector<std::string>& args, Arguments& a, std::ostream& err) {
  std::vector<std::string> names;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (options && word == "--") {
      options = false;
    } else if (options && (word == "--help" || word == "-h")) {
      return Request::help;
    } else if (options && word == "--version") {
      return Request::version;
    } else if (options && word == "--pad") {
      a.pad = true;
    } else if (options && word == "--tag") {
      if (i + 1 == args.size()) {
        err << PREFIX << "--tag needs a value\n" << USAGE << "\n";
        return Request::usage_error;
      }
      a.tags = args[++i];
    } else if (options && word.rfind("--tag=", 0) == 0) {
      a.tags = word.substr(6);
    } else if (options && word.size() > 1 && word[0] == '-') {
      err << PREFIX << "unknown option " << safe_text(word) << "\n" << USAGE << "\n";
      return Request::usage_error;
    } else {
      names.push_back(word);
    }
  }
  if (names.size() != 2) {
    err << USAGE << "\n";
    return Request::usage_error;
  }
  a.csv_file = names[0];
  a.base = names[1];
  return Request::run;
}

// The whole file, which must be a regular file; nothing after a message has gone to err.
std::optional<std::string> read_csv_file(Files& files, const std::string& path, std::ostream& err) {
  std::unique_ptr<File> file = files.open_read(path);
  std::string bytes;
  long n = 0;
  if (file) {
    std::size_t size = 0;
    do {
      bytes.resize(size + READ_BYTES);
      n = file->read(bytes.data() + size, READ_BYTES);
      size += n > 0 ? static_cast<std::size_t>(n) : 0;
    } while (n > 0);
    bytes.resize(size);
  }
  if (!file || n < 0) {
    err << PREFIX << "cannot read " << safe_text(path) << because(files) << "\n";
    return std::nullopt;
  }
  return bytes;
}

std::string where(const std::string& file, int line) {
  return safe_text(file) + (line > 0 ? ":" + std::to_string(line) + ": " : ": ");
}

}  // namespace

int run_mkdb(Files& files, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Arguments a;
  switch (read_arguments(args, a, err)) {
    case Request::help: out << USAGE << "\n"; return EXIT_DONE;
    case Request::version: out << "mivo_mkdb " << MIVO_VERSION << "\n"; return EXIT_DONE;
    case Request::usage_error: return EXIT_USAGE;
    case Request::run: break;
  }

  std::optional<std::string> text = read_csv_file(files, a.csv_file, err);
  if (!text) return EXIT_REFUSED;
  std::string_view csv = *text;
  if (csv.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
    csv.remove_prefix(BYTE_ORDER_MARK.size());
    err << PREFIX << where(a.csv_file, 0) << "the UTF-8 byte-order mark at its start is skipped\n";
  }
  CsvTable table = parse_csv(csv);
  if (!table.error.empty()) {
    err << PREFIX << where(a.csv_file, table.error_line) << table.error << "\n";
    return EXIT_REFUSED;
  }
  if (a.pad && !table.rows.empty()) {
    const std::size_t width = table.rows.front().size();
    for (CsvRow& row : table.rows) row.resize(std::max(row.size(), width));
  }
  std::string title = title_line(a.base.substr(a.base.find_last_of('/') + 1));
  Refusal refusal = check_table(table, title);
  if (!refusal.text.empty()) {
    err << PREFIX << where(a.csv_file, refusal.line) << refusal.text << "\n";
    return EXIT_REFUSED;
  }
  std::span<const CsvRow> records(table.rows.begin() + 1, table.rows.end());
  TagChoice tags = choose_tags(a.tags, records.size());
  if (!tags.error.empty()) {
    err << PREFIX << safe_text(tags.error) << "\n";
    return EXIT_USAGE;
  }
  std::string failure = write_database(files, a.base, title, table.rows.front(), records, tags.tagged);
  if (!failure.empty()) {
    err << PREFIX << failure << "\n";
    return EXIT_REFUSED;
  }
  if (tags.cut_short) {
    err << PREFIX << "only the first " << TAG_POSITIONS << " of " << records.size()
        << " records are tagged: the tag file holds " << TAG_POSITIONS << " positions\n";
  }
  std::size_t tagged = 0;
  for (bool t : tags.tagged) tagged += t ? 1 : 0;
  out << PREFIX << safe_text(a.base) << ".db, .x, .tg: " << table.rows.front().size() << " fields, " << records.size()
      << " records, " << tagged << " tagged\n";
  return EXIT_DONE;
}

}  // namespace mivo::mkdb
