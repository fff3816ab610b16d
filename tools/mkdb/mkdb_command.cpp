// Reads the arguments, checks the CSV files against the formats, writes the database or adds to it.
#include "mkdb/mkdb_command.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "common/database_failure.h"
#include "db/database_append.h"
#include "db/database_format.h"
#include "db/database_image.h"
#include "db/database_writer.h"
#include "mkdb/csv_import.h"
#include "mkdb/field_list.h"
#include "mkdb/table_check.h"
#include "mkdb/tag_choice.h"
#include "text/safe_text.h"

namespace mivo::mkdb {
namespace {

// Reads the whole list, then drops the fields and keeps only whether it could be read. A bad list
// is thus refused by the option's check, and arguments_of reads the same text again later for the
// fields themselves.
Outcome check_fields(std::string_view value) { return read_field_list(value).outcome(); }

// The names here are compared again, as text, in arguments_of, where whatever matches no branch is
// taken for --tag. An option added to this table needs its own branch there, or its value would
// end up as the tag choice.
constexpr tool::Option OPTIONS[] = {
    {.name = "--tag",
     .value = "all|none|N,M-K",
     .help = "the records to tag, by index position from 1: all (the default),\n"
             "none, or a list such as 1,4-7; with --append, none by default,\n"
             "and a list counts the records added from 1"},
    {.name = "--pad", .help = "fill a row that has fewer fields than the first row with empty values"},
    {.name = "--fields",
     .value = "LIST",
     .help = "take these columns of the first row, in this order: Title,Year=Date\n"
             "takes Title, and Year as the field Date; a name that holds a comma\n"
             "or \"=\", or has blanks at its ends, goes in double quotes",
     .check = check_fields},
    {.name = "--cut", .help = "shorten the longest values of a record over 1024 bytes until it fits"},
    {.name = "--append", .help = "add the records after those of the database, which mivo_mkdb made"},
};
const tool::Tool MKDB{
    .name = "mivo_mkdb",
    .options = OPTIONS,
    .operands = "file.csv... database",
    .about =
        "Makes a database for mivo_rg from CSV files: the first row of each names the fields, and\n"
        "every other row is one record, in the order of the files.\n",
};

struct Arguments {
  // Kept as text, because a list can be checked only against the number of records, which is known
  // once the CSV files are read.
  std::optional<std::string> tags;  // the default depends on --append
  bool pad = false;
  std::vector<FieldChoice> fields;  // empty: every column
  bool cut = false;
  bool append = false;
  std::vector<std::string> csv_files;
  // The database's path without an extension: messages put .db after it.
  std::string base;
};

// The arguments of a command line that asks for a run, whose values the
// options' checks have let through.
Arguments arguments_of(const tool::CommandLine& line) {
  Arguments a;
  // Should an option come twice, the later value replaces the earlier one. The fallback to an
  // empty list for --fields would mean every column, so it relies on check_fields having passed
  // the same text.
  for (const auto& [name, value] : line.options) {
    if (name == "--pad") a.pad = true;
    else if (name == "--cut") a.cut = true;
    else if (name == "--append") a.append = true;
    else if (name == "--fields") a.fields = read_field_list(value).value_or({});
    else a.tags = value;
  }
  // The last operand is the database and those before it are the CSV files, so there must be at
  // least one operand here. append_to_database also takes csv_files[0] for its messages, which
  // needs a second.
  a.csv_files.assign(line.operands.begin(), line.operands.end() - 1);
  a.base = line.operands.back();
  return a;
}

// "1 value", "2 values".
std::string counted(std::size_t count, const char* one, const char* more) {
  // Zero takes the plural too: "0 records".
  return std::to_string(count) + " " + (count == 1 ? one : more);
}

// What the summary line says of the records.
struct Summary {
  std::size_t fields = 0;
  std::size_t records = 0;                // in the database
  std::optional<std::size_t> added = {};  // with --append
  std::size_t files = 0;
  std::size_t tagged = 0;
  // Counts values, not records: one record can add several.
  std::size_t cut = 0;
};

// "db.db, .x, .tg: 6 fields, 50 records, 10 of them added from 2 files, 12 tagged, 3 values cut".
std::string summary_line(const std::string& base, const Summary& s) {
  std::string line = safe_text(base) + ".db, .x, .tg: " + counted(s.fields, "field", "fields") + ", " +
                     counted(s.records, "record", "records");
  // The parts that would say nothing are left out: one file, no --append and no cut give "db.db,
  // .x, .tg: 6 fields, 50 records, 12 tagged".
  if (s.added) line += ", " + std::to_string(*s.added) + " of them added";
  if (s.files > 1) line += " from " + std::to_string(s.files) + " files";
  line += ", " + std::to_string(s.tagged) + " tagged";
  if (s.cut > 0) line += ", " + counted(s.cut, "value", "values") + " cut";
  return line;
}

// Counts over the whole vector from choose_tags. Its slot 0 and, with --append, the slots of the
// records already there are false, so the count is of newly tagged records only.
std::size_t count_tagged(const std::vector<bool>& tagged) {
  std::size_t count = 0;
  for (bool t : tagged) count += t ? 1 : 0;
  return count;
}

// Writes a new database of the records; its status.
int make_database(const Arguments& a, std::string_view title, const Import& import, std::ostream& out,
                  std::ostream& err, Files& files) {
  // There is one origin for each record, while the values lie in one flat row, record after
  // record, and number records times fields.
  const std::size_t records = import.origins.size();
  // The tags are settled before anything is written, so a bad --tag ends the run without a new
  // database.
  Result<std::vector<bool>> tags = choose_tags(a.tags.value_or("all"), records);
  if (!tags) {
    // This message repeats the --tag text as it was typed, so it goes through safe_text.
    tool::tell(err, MKDB, safe_text(tags.message()));
    return EXIT_USAGE;
  }
  if (Outcome written = write_database(files, a.base, title, import.names,
                                       std::span<const std::string_view>(import.values), *tags);
      !written) {
    tool::tell(err, MKDB, written.message());
    return EXIT_REFUSED;
  }
  tool::tell(out, MKDB,
             summary_line(a.base, {.fields = import.names.size(),
                                   .records = records,
                                   .files = a.csv_files.size(),
                                   .tagged = count_tagged(*tags),
                                   .cut = import.values_cut}));
  return tool::finish_output(MKDB, out, err, EXIT_DONE);
}

// Adds the records to the database; its status.
int append_to_database(const Arguments& a, Import& import, std::ostream& out, std::ostream& err, Files& files) {
  DatabaseAppend database(files, a.base);
  if (const std::optional<Outcome>& failure = database.open_failure()) {
    tool::tell(err, MKDB, tool::database_failure(a.base, *failure));
    return EXIT_REFUSED;
  }
  // failure() gives an Outcome, which is true when all is well: the negation is the error case. It
  // is asked only after open_failure(), whose message is made differently.
  if (!database.failure()) {
    tool::tell(err, MKDB, database.failure().message());
    return EXIT_REFUSED;
  }
  // The records' values in the order of the database's fields.
  Columns order = match_names(import.names, database.names());
  // From here on the names are the database's own in some order, none missing and none extra, so
  // order holds each column of a record once.
  if (!order) {
    const std::string what = a.fields.empty() ? "the first row does not name" : "--fields does not name";
    tool::tell(err, MKDB,
               where(a.csv_files[0], import.first_line) + what + " the fields of " + safe_text(a.base) + ".db (" +
                   quoted_list(database.names()) + "): " + std::string(order.message()));
    return EXIT_REFUSED;
  }
  const std::size_t records = import.origins.size();
  const std::size_t fields = order->size();
  std::vector<std::string_view> record(fields);
  // Reorders each record in place. With the columns Year, Title and the database's fields Title,
  // Year, order is {1, 0}, and "1999", "Alien" becomes "Alien", "1999". The row is gathered in
  // record first, since writing straight into values would overwrite some that are still to be
  // read.
  for (std::size_t at = 0; at < import.values.size(); at += fields) {
    for (std::size_t f = 0; f < fields; ++f) record[f] = import.values[at + (*order)[f]];
    std::copy(record.begin(), record.end(), import.values.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // The larger of the two counts is used, so that neither can grow past RECORDS_MAX.
  const std::size_t before = std::max(database.records(), database.entries());
  if (before + records > RECORDS_MAX) {
    // The first record that no longer fits: if the limit were 100 and 90 were there, ten would fit
    // and origins[10], the eleventh added, would be record 101. The test above keeps this index
    // below records.
    const RecordOrigin& over = import.origins[RECORDS_MAX - before];
    tool::tell(err, MKDB,
               where(a.csv_files[over.file], over.line) + "record " + std::to_string(RECORDS_MAX + 1) +
                   " of the database: a database holds at most " + std::to_string(RECORDS_MAX) + " records, and " +
                   safe_text(a.base) + ".db holds " + std::to_string(before) + " already");
    return EXIT_REFUSED;
  }
  // Passing entries() makes the numbers of a list count from the first record added, while the
  // result still has slots for the entries before them.
  Result<std::vector<bool>> tags = choose_tags(a.tags.value_or("none"), records, database.entries());
  if (!tags) {
    tool::tell(err, MKDB, safe_text(tags.message()));
    return EXIT_USAGE;
  }
  // The checks of fields, room and tags all stand before this call, so a run they refuse never
  // gets to append.
  if (Outcome appended = database.append(std::span<const std::string_view>(import.values), *tags); !appended) {
    tool::tell(err, MKDB, appended.message());
    return EXIT_REFUSED;
  }
  const std::size_t tagged = count_tagged(*tags);
  // entries() and tagged() are asked after the append and must still give the counts from before
  // it, or the records added would be counted twice.
  tool::tell(out, MKDB,
             summary_line(a.base, {.fields = database.names().size(),
                                   .records = database.entries() + records,
                                   .added = records,
                                   .files = a.csv_files.size(),
                                   .tagged = database.tagged() + tagged,
                                   .cut = import.values_cut}));
  return tool::finish_output(MKDB, out, err, EXIT_DONE);
}

}  // namespace

int run_mkdb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Files& files,
             bool /*out_is_terminal*/) {
  tool::CommandLine line = tool::read_command_line(MKDB, args, err);
  // A command line that settles the run by itself ends here; arguments_of may only see one that
  // asks for a run.
  if (std::optional<int> status = tool::answer_without_running(MKDB, line, out, err)) return *status;
  Arguments a = arguments_of(line);

  // The files are read and checked before the database is looked at, so
  // that its lock is held only while it changes. Records added keep the
  // header, and so its title.
  const std::string title = a.append ? "" : title_line(a.base.substr(a.base.find_last_of('/') + 1));
  // The title is made from the last part of the path, so "lists/films" gives "films". Without a
  // slash, npos + 1 wraps to 0 and the whole path is taken.
  Import import =
      import_csv_files(files, {.files = a.csv_files, .fields = a.fields, .pad = a.pad, .cut = a.cut, .title = title});
  // The notes are told before the outcome is looked at, so they also appear when the import fails.
  for (const std::string& note : import.notes) tool::tell(err, MKDB, note);
  if (!import.outcome) {
    tool::tell(err, MKDB, import.outcome.message());
    return import.outcome.failure() == Failure::invalid ? EXIT_USAGE : EXIT_REFUSED;
  }
  // Only the append takes the import as changeable, because it reorders the values in place.
  return a.append ? append_to_database(a, import, out, err, files) : make_database(a, title, import, out, err, files);
}

}  // namespace mivo::mkdb
