// Reads the arguments, checks the CSV file against the formats, writes the database.
#include "mkdb/mkdb_command.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "mkdb/csv.h"
#include "mkdb/database_image.h"
#include "mkdb/database_writer.h"
#include "mkdb/tag_choice.h"

namespace mivo::mkdb {
namespace {

struct Arguments {
  std::string tags = "all";
  std::string csv_file;
  std::string base;
};

constexpr const char* PREFIX = "mivo_mkdb: ";

// The arguments, or nothing after a usage message has gone to err.
std::optional<Arguments> read_arguments(const std::vector<std::string>& args, std::ostream& err) {
  Arguments a;
  std::vector<std::string> names;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (options && word == "--") {
      options = false;
    } else if (options && word == "--tag") {
      if (i + 1 == args.size()) {
        err << PREFIX << "--tag needs a value\n" << USAGE << "\n";
        return std::nullopt;
      }
      a.tags = args[++i];
    } else if (options && word.rfind("--tag=", 0) == 0) {
      a.tags = word.substr(6);
    } else if (options && word.size() > 1 && word[0] == '-') {
      err << PREFIX << "unknown option " << word << "\n" << USAGE << "\n";
      return std::nullopt;
    } else {
      names.push_back(word);
    }
  }
  if (names.size() != 2) {
    err << USAGE << "\n";
    return std::nullopt;
  }
  a.csv_file = names[0];
  a.base = names[1];
  return a;
}

std::optional<std::string> read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

std::string where(const std::string& file, int line) {
  return line > 0 ? file + ":" + std::to_string(line) + ": " : file + ": ";
}

}  // namespace

int run_mkdb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << USAGE << "\n";
    return EXIT_DONE;
  }
  std::optional<Arguments> a = read_arguments(args, err);
  if (!a) return EXIT_USAGE;

  std::optional<std::string> text = read_whole_file(a->csv_file);
  if (!text) {
    err << PREFIX << "cannot read " << a->csv_file << ": " << std::strerror(errno) << "\n";
    return EXIT_REFUSED;
  }
  CsvTable table = parse_csv(*text);
  if (!table.error.empty()) {
    err << PREFIX << where(a->csv_file, table.error_line) << table.error << "\n";
    return EXIT_REFUSED;
  }
  std::string title = title_line(a->base.substr(a->base.find_last_of('/') + 1));
  Refusal refusal = check_table(table, title);
  if (!refusal.text.empty()) {
    err << PREFIX << where(a->csv_file, refusal.line) << refusal.text << "\n";
    return EXIT_REFUSED;
  }
  std::span<const CsvRow> records(table.rows.begin() + 1, table.rows.end());
  TagChoice tags = choose_tags(a->tags, records.size());
  if (!tags.error.empty()) {
    err << PREFIX << tags.error << "\n";
    return EXIT_USAGE;
  }
  std::string failure = write_database(a->base, header_block(title, table.rows.front()), records, tag_file(tags.tagged));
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
  out << "mivo_mkdb: " << a->base << ".db, .x, .tg: " << table.rows.front().size() << " fields, " << records.size()
      << " records, " << tagged << " tagged\n";
  return EXIT_DONE;
}

}  // namespace mivo::mkdb
