// Reads the arguments, the expressions and the database; writes the new index and tags, or the chosen records as CSV.
#include "select/select_command.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "common/command_line.h"
#include "common/database_failure.h"
#include "csv/csv_writer.h"
#include "db/catalogue.h"
#include "db/database_bytes.h"
#include "db/database_image.h"
#include "db/database_lock.h"
#include "db/database_replacement.h"
#include "db/new_index_and_tags.h"
#include "db/open_database.h"
#include "db/records.h"
#include "query/condition.h"
#include "query/date_reading.h"
#include "query/expression_reader.h"
#include "query/field_binding.h"
#include "query/selection.h"
#include "text/characters.h"
#include "text/safe_text.h"
#include "text/text_cells.h"

namespace mivo::select {
namespace {

using query::Condition;
using query::ConditionReading;
using query::date_order_named;
using query::DateOrder;
using query::FieldName;
using query::for_each_field;
using query::read_condition;
using query::read_sort_key;
using query::select_records;
using query::Selection;
using query::SortKey;
using query::SortKeyReading;
using query::SyntaxError;
using query::written_field;

constexpr std::size_t NO_LIMIT = std::numeric_limits<std::size_t>::max();

// Reads a count of records: digits only; a count too large for the machine
// is as good as no limit.
std::optional<std::size_t> read_count(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::size_t>(c - '0');
    value = value > (NO_LIMIT - digit) / 10 ? NO_LIMIT : value * 10 + digit;
  }
  return value;
}

Outcome check_dates(std::string_view value) {
  if (date_order_named(value)) return {};
  return Outcome::failed("--dates takes iso, dmy or mdy, not " + std::string(value), Failure::invalid);
}

Outcome check_limit(std::string_view value) {
  if (read_count(value)) return {};
  return Outcome::failed("--limit takes a number of records, not " + std::string(value), Failure::invalid);
}

constexpr tool::Option OPTIONS[] = {
    {.name = "--where",
     .value = "EXPR",
     .help = "only records for which EXPR holds, such as 'city = Oslo and balance > 100';\n"
             "several are joined by and",
     .repeats = true},
    {.name = "--sort",
     .value = "KEY",
     .help = "order them by a field, KEY being FIELD or FIELD:desc; several in order of weight",
     .repeats = true},
    {.name = "--dates",
     .value = "dmy|mdy",
     .help = "read 17/07/2002 as a date, day first (--dates mdy: 7/17/2002, month first);\n"
             "ISO dates such as 2002-07-17 are read always, and dates compare by their days",
     .check = check_dates},
    {.name = "--limit", .value = "N", .help = "tag at most the first N of them", .check = check_limit},
    {.name = "--print", .help = "change no file; write the chosen records, in their order, as CSV"},
};

const tool::Tool SELECT{
    .name = "mivo_select",
    .options = OPTIONS,
    .operands = "database",
    .about =
        "Chooses records of a database, puts them first in its index in the order of the sort keys,\n"
        "and tags them for mivo_rg's reports.\n",
    .more = "See mivo_select(1) for the expressions.\n",
    .too_few = "no database named",
    .too_many = "more than one database named",
};

struct Arguments {
  std::vector<std::string> wheres;
  std::vector<std::string> sorts;
  std::size_t limit = NO_LIMIT;
  DateOrder dates = DateOrder::iso;
  bool print = false;
  std::string base;
};

// The arguments of a command line that asks for a run, whose values the
// options' checks have let through.
Arguments arguments_of(const tool::CommandLine& line) {
  Arguments a;
  for (const auto& [name, value] : line.options) {
    if (name == "--where") {
      a.wheres.push_back(value);
    } else if (name == "--sort") {
      a.sorts.push_back(value);
    } else if (name == "--dates") {
      a.dates = date_order_named(value).value_or(DateOrder::iso);
    } else if (name == "--limit") {
      a.limit = read_count(value).value_or(NO_LIMIT);
    } else {
      a.print = true;
    }
  }
  a.base = line.operands[0];
  return a;
}

// Shows where a --where expression or a --sort key stopped reading: the text,
// and under it a caret at the character that holds the place, counted as a
// reader counts characters and placed by the cells the text takes as shown.
void report_syntax(std::ostream& err, std::string_view option, std::string_view text, const SyntaxError& e) {
  const std::string_view before = text.substr(0, cell_start(text, e.at));
  const std::string place =
      e.at >= text.size() ? "at the end" : "character " + std::to_string(char_count(before) + 1);
  tool::tell(err, SELECT,
             std::string(option) + ", " + place + ": " + safe_text(e.what) + "\n  " + safe_text(text) + "\n  " +
                 std::string(static_cast<std::size_t>(text_width(safe_text(before))), ' ') + "^");
}

// Gives the field name its position in the database; false, after the message, when it has none.
bool bind_field(FieldName& field, const Catalogue& catalogue, std::string_view option, const std::string& base,
                std::ostream& err) {
  if (query::bind_field(field, catalogue)) return true;
  std::string known;
  for (int i = 0; i < catalogue.field_count(); ++i) {
    known += (i > 0 ? ", " : "") + written_field(catalogue.field_name(i));
  }
  tool::tell(err, SELECT,
             std::string(option) + ": " + safe_text("unknown field " + written_field(field.name) + "; ") +
                 (catalogue.field_count() == 0 ? safe_text(base) + " has no fields"
                                               : "the fields of " + safe_text(base) + " are " + safe_text(known)));
  return false;
}

// Writes a line, ended by its LF, to out; shown safely when out is a terminal.
void put_line(std::ostream& out, std::string_view line, bool out_is_terminal) {
  if (out_is_terminal) {
    out << safe_text(line.substr(0, line.size() - 1)) << '\n';
  } else {
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
  }
}

int refuse(std::ostream& err, const std::string& base, std::string_view text) {
  tool::tell(err, SELECT, safe_text(base) + ": " + safe_text(text));
  return EXIT_REFUSED;
}

// Reads every --where into one condition, joined by and, and every --sort
// key; false, after the message, at the first that does not read.
bool read_expressions(const Arguments& a, Condition& where, std::vector<SortKey>& keys, std::ostream& err) {
  for (const std::string& text : a.wheres) {
    ConditionReading reading = read_condition(text, a.dates);
    if (reading.error) {
      report_syntax(err, "--where", text, *reading.error);
      return false;
    }
    where.parts.push_back(std::move(reading.condition));
  }
  for (const std::string& text : a.sorts) {
    SortKeyReading reading = read_sort_key(text);
    if (reading.error) {
      report_syntax(err, "--sort", text, *reading.error);
      return false;
    }
    keys.push_back(std::move(reading.key));
  }
  return true;
}

// The index file whole; nothing, after the message, when it cannot be read,
// ends inside an entry, or holds more entries than a database can number
// (which is found before the rest of it is read).
// The file is viewed in memory where it can be, and read otherwise.
std::optional<IndexImage> read_index(File& file, const std::string& base, std::ostream& err) {
  constexpr std::size_t LIMIT = RECORDS_MAX * INDEX_ENTRY_BYTES;
  std::unique_ptr<FileView> view = file.view();
  Result<std::string> bytes = std::string();
  if (!view) {
    bytes = read_up_to(file, LIMIT);
    if (!bytes) {
      refuse(err, base, "Index read error");
      return std::nullopt;
    }
  }
  if ((view ? view->bytes().size() : bytes->size()) > LIMIT) {
    refuse(err, base, "the index holds more than " + std::to_string(RECORDS_MAX) +
                          " entries, more than a database can number; a database holds at most " +
                          std::to_string(RECORDS_MAX) + " records");
    return std::nullopt;
  }
  IndexImage index = view ? IndexImage(std::move(view)) : IndexImage(std::move(*bytes));
  if (!index.whole()) {
    refuse(err, base, "Index read error: the index ends inside entry " + std::to_string(index.entries() + 1));
    return std::nullopt;
  }
  return index;
}

// --print: the header of the field names and the chosen records' rows.
int print_rows(std::ostream& out, std::ostream& err, const Catalogue& catalogue, const Selection& chosen,
               bool out_is_terminal) {
  std::vector<std::string_view> names;
  names.reserve(static_cast<std::size_t>(catalogue.field_count()));
  for (int i = 0; i < catalogue.field_count(); ++i) names.emplace_back(catalogue.field_name(i));
  std::string header;
  append_csv_row(header, names);
  put_line(out, header, out_is_terminal);
  if (out_is_terminal) {
    for (std::string_view row : chosen.rows) put_line(out, row, out_is_terminal);
  } else {
    // Rows go out in pieces of a mebibyte or so, each one write of the system's.
    constexpr std::size_t PIECE = 1 << 20;
    std::string piece;
    piece.reserve(PIECE + RECORD_BYTES * 2);
    for (std::string_view row : chosen.rows) {
      piece += row;
      if (piece.size() >= PIECE) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        piece.clear();
      }
    }
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  }
  out.flush();
  if (out) return EXIT_DONE;
  tool::tell(err, SELECT, "cannot write the records to standard output");
  return EXIT_REFUSED;
}

// Puts the new index and tag file in place, then says what they hold.
int write_selection(std::ostream& out, std::ostream& err, Files& files, const DatabaseLock& held, const Arguments& a,
                    const IndexImage& index, const Selection& chosen, bool out_is_terminal) {
  const std::size_t selected = chosen.order.size();
  const std::size_t tagged = std::min(selected, a.limit);
  // An index whose order the selection leaves as it was (none chosen, or
  // the same selection made again) is not written again.
  const std::string new_index = reordered_index(index, chosen.order);
  const IndexFile index_file = new_index == index.bytes() ? IndexFile::holds_it : IndexFile::replaced;
  Outcome written = write_index_and_tags(files, a.base, held, new_index, tagged_up_to(tagged), index_file);
  if (!written) return refuse(err, a.base, written.message());
  put_line(out,
           std::string(SELECT.name) + ": " + a.base + ": " + std::to_string(selected) + " of " + std::to_string(index.entries()) +
               " records selected, " + std::to_string(tagged) + " tagged\n",
           out_is_terminal);
  return tool::finish_output(SELECT, out, err, EXIT_DONE);
}

}  // namespace

int run_select(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Files& files,
               bool out_is_terminal) {
  tool::CommandLine line = tool::read_command_line(SELECT, args, err);
  if (std::optional<int> answered = tool::answer_without_running(SELECT, line, out, err)) return *answered;
  const Arguments a = arguments_of(line);
  Condition where;  // an empty `all`: every record
  std::vector<SortKey> keys;
  if (!read_expressions(a, where, keys, err)) return EXIT_USAGE;

  // --print only reads, holding the lock shared while it does; any other
  // run holds it exclusively from its first look at the files to its last
  // rename, so that no other program opens files of two versions, and no
  // two runs change the database at once. A change an earlier run made and
  // did not put in place is put in place first.
  Result<DatabaseLock> lock =
      a.print ? lock_database_for_reading(files, a.base) : lock_database_for_writing(files, a.base, Writing::changes);
  if (!lock) {
    if (lock.message() != DATABASE_NOT_OPENED) return refuse(err, a.base, lock.message());
    tool::tell(err, SELECT, tool::database_failure(a.base, lock.outcome()));
    return EXIT_REFUSED;
  }
  if (!a.print) {
    if (Outcome mended = mend_database(files, a.base, *lock); !mended) return refuse(err, a.base, mended.message());
  }
  Catalogue catalogue;
  RecordAccess records;
  if (Outcome opened = open_database(files, a.base, catalogue, records, *lock); !opened) {
    tool::tell(err, SELECT, tool::database_failure(a.base, opened));
    return EXIT_REFUSED;
  }
  // Only the first unknown field is reported.
  bool known = true;
  for_each_field(where, [&](FieldName& f) { known = known && bind_field(f, catalogue, "--where", a.base, err); });
  for (SortKey& key : keys) known = known && bind_field(key.field, catalogue, "--sort", a.base, err);
  if (!known) return EXIT_USAGE;

  // The index and the records are read from the files just opened.
  std::optional<IndexImage> index = read_index(*records.index_file(), a.base, err);
  if (!index) return EXIT_REFUSED;
  RecordBlocks blocks(*records.database_file());
  Selection chosen = select_records(*index, blocks, {where, keys, catalogue.field_count(), a.print, a.dates});
  if (chosen.unreadable) {
    const std::string what = *chosen.unreadable == 0 ? ", the header block of " + a.base + ".db, which is no record"
                                                     : ", which " + a.base + ".db does not hold whole";
    return refuse(err, a.base,
                  "Database read error: index entry " + std::to_string(chosen.unreadable_position + 1) +
                      " names record " + std::to_string(*chosen.unreadable) + what);
  }
  return a.print ? print_rows(out, err, catalogue, chosen, out_is_terminal)
                 : write_selection(out, err, files, *lock, a, *index, chosen, out_is_terminal);
}

}  // namespace mivo::select
