// Reads the arguments, opens the configuration, the database and the sheet as mivo_rg does, and writes the report.
#include "report/report_command.h"

#include <optional>
#include <string_view>

#include "config/config_reader.h"
#include "config/settings.h"
#include "db/catalogue.h"
#include "db/database_files.h"
#include "db/open_database.h"
#include "db/records.h"
#include "common/database_failure.h"
#include "db/failure_reason.h"
#include "text/safe_text.h"
#include "report/report_generator.h"
#include "report/report_output.h"
#include "report/stream_file.h"
#include "sheet/sheet.h"
#include "store/own_files.h"
#include "store/sheet_list.h"
#include "store/sheet_store.h"

namespace mivo::report_tool {
namespace {

constexpr tool::Option OPTIONS[] = {
    {.name = "--sheet", .value = "NAME", .help = "the sheet to print; *default* when not given"},
    {.name = "--output",
     .value = "FILE",
     .help = "the report file; database.rpt when not given, - for standard output"},
    {.name = "--list",
     .help = "show the names of the database's sheets, one a line, and write no report;\n"
             "a sheet printed as a document of sections has a tab and \"sections\" after it"},
};
const tool::Tool REPORT{
    .name = "mivo_report",
    .options = OPTIONS,
    .operands = "database config-file",
    .about =
        "Writes the report of the database's tagged records through one of its sheets, byte for byte\n"
        "as Print report in mivo_rg does, with no terminal.\n",
};
constexpr std::string_view STANDARD_OUTPUT = "-";

struct Arguments {
  std::string sheet{DEFAULT_SHEET_NAME};
  bool sheet_given = false;
  std::optional<std::string> output;  // none: "<database>.rpt"
  bool list = false;
  std::string base;
  std::string config;
};

// The arguments of a command line that asks for a run; nothing, after the
// usage error, when its options do not go together.
std::optional<Arguments> arguments_of(const tool::CommandLine& line, std::ostream& err) {
  Arguments a;
  for (const auto& [name, value] : line.options) {
    if (name == "--sheet") {
      a.sheet = value;
      a.sheet_given = true;
    } else if (name == "--output") {
      a.output = value;
    } else {
      a.list = true;
    }
  }
  if (a.output && a.output->empty()) {
    tool::usage_error(err, REPORT, "--output needs a file name, or - for standard output");
    return std::nullopt;
  }
  if (a.list && (a.sheet_given || a.output)) {
    tool::usage_error(err, REPORT, "--list writes no report: it takes no --sheet or --output");
    return std::nullopt;
  }
  a.base = line.operands[0];
  a.config = line.operands[1];
  return a;
}

std::string sheet_named(std::string_view name) { return "sheet \"" + safe_text(name) + "\""; }

bool is_layout_message(std::string_view message) {
  return message == LAYOUT_NOT_READ || message == LAYOUT_OTHER_VERSION || message == LAYOUT_ENTRIES_IGNORED ||
         message == LAYOUT_ENTRIES_KEPT;
}

// Tells what a load said of the sheet's part of the layout file, naming
// that file: each entry left out with its line, or the load's own words.
// The sheet is printed all the same, with what was taken of its part.
void tell_layout(const SheetStore& store, std::string_view name, std::string_view message, std::ostream& err) {
  const std::string file = store.layout_file_name();
  for (const LayoutNote& note : store.layout_notes()) {
    tool::tell_about(err, REPORT, file + ":" + std::to_string(note.line), sheet_named(name) + ": " + note.text);
  }
  if (is_layout_message(message) && message != LAYOUT_ENTRIES_IGNORED) {
    tool::tell_about(err, REPORT, file, sheet_named(name) + ": " + std::string(message));
  }
}

// "file:line" for a problem of a line, "file" for one of the whole file.
std::string config_place(const std::string& config, const ConfigProblem& problem) {
  return problem.line > 0 ? config + ":" + std::to_string(problem.line) : config;
}

// Reads the configuration as mivo_rg does; false, after the message naming
// the file, the line and the key, when it is in error. Values that do not
// read as their keys expect are told as warnings.
bool read_configuration(Files& files, const std::string& config, Settings& settings, std::ostream& err) {
  ConfigReport report;
  if (!read_config(files, config, settings, &report)) {
    const ConfigProblem problem = report.error.value_or(ConfigProblem{});
    tool::tell_about(err, REPORT, config_place(config, problem), "error in config file: " + safe_text(problem.text));
    return false;
  }
  for (const ConfigProblem& warning : report.warnings) {
    tool::tell_about(err, REPORT, config_place(config, warning), "warning: " + safe_text(warning.text));
  }
  return true;
}

// What a report that came to a database field the catalogue lacks adds to
// its message: which field, of which sheet, and the fields there are.
std::string unknown_field_detail(const SheetStore& store, const std::string& sheet, const std::string& base,
                                 const Catalogue& catalogue) {
  if (store.unknown_field_names().empty()) return "";
  std::string text = ": " + sheet_named(sheet) + " of " + safe_text(store.stored_file_name()) + " uses the field \"" +
                     safe_text(store.unknown_field_names().front()) + "\", which " +
                     safe_text(database_files(base).database) + " does not have";
  if (catalogue.field_count() == 0) return text + "; it has no fields";
  text += "; its fields are ";
  for (int i = 0; i < catalogue.field_count(); ++i) {
    text += (i > 0 ? ", \"" : "\"") + safe_text(catalogue.field_name(i)) + "\"";
  }
  return text;
}

// Loads the sheet of that name from the list, as Load sheet does; false,
// after the message naming the sheet and the file it was looked for in,
// when it is not there or does not read.
bool load_sheet(SheetStore& store, const SheetList& list, const std::string& name, std::ostream& err) {
  const std::string file = store.stored_file_name();
  if (list.count() == 0) {
    tool::tell_about(err, REPORT, file, "No sheets defined for this database");
    return false;
  }
  if (list.find_sheet_name(name) < 0) {
    tool::tell_about(err, REPORT, file, "no " + sheet_named(name) + " (--list shows the sheets)");
    return false;
  }
  Outcome loaded = store.load_named(name);
  if (loaded.message() == CORRUPT_SHEET) {
    tool::tell_about(err, REPORT, file, sheet_named(name) + " is corrupt");
    return false;
  }
  tell_layout(store, name, loaded.message(), err);
  // A literal whose text found no room prints empty, as in mivo_rg; a
  // failure here is the file gone since its names were read.
  if (!loaded.message().empty() && !is_layout_message(loaded.message())) {
    tool::tell_about(err, REPORT, file, sheet_named(name) + ": " + std::string(loaded.message()));
  }
  return loaded.ok();
}

// Writes the report into the file --output names, as plan_output decides;
// nothing when it is refused, after the message.
std::optional<Outcome> write_to_named(ReportGenerator& generator, const Arguments& a, LineEnd line_end,
                                      Files& files, std::ostream& err) {
  const std::string& named = *a.output;
  Result<OutputPlan> plan = plan_output(files, named, database_own_files(a.base), a.config);
  if (!plan) {
    tool::tell_about(err, REPORT, named, plan.message());
    return std::nullopt;
  }
  if (plan->way == OutputPlan::Way::replace) {
    return generator.generate_report_to(plan->path, database_files(a.base).database, line_end);
  }
  Opened file = files.open_in_place(named, plan->status);
  if (!file) return Outcome::failed(REPORT_NOT_CREATED, Failure::not_created).caused_by(file.outcome());
  return generator.write_report(**file, line_end);
}

// Writes the report where the arguments say; EXIT_DONE, or EXIT_REFUSED
// after the message naming the report's file. A report that comes to a
// database field the database lacks says which with `unknown_field`.
int write_where_asked(ReportGenerator& generator, const Arguments& a, LineEnd line_end, Files& files,
                      std::ostream& out, bool out_is_terminal, std::ostream& err, const std::string& unknown_field) {
  Outcome outcome;
  // The file of the run, as the user named it.
  std::string report_name;
  // A name for standard output (/dev/stdout, /dev/fd/1) is written as "-"
  // is: through the descriptor the shell opened, so that ">>" appends.
  if (a.output == STANDARD_OUTPUT || (a.output && files.status(*a.output).descriptor == 1)) {
    StreamFile file(out, out_is_terminal);
    outcome = generator.write_report(file, line_end);
    report_name = a.output == STANDARD_OUTPUT ? "standard output" : *a.output;
  } else if (a.output) {
    std::optional<Outcome> written = write_to_named(generator, a, line_end, files, err);
    if (!written) return EXIT_REFUSED;
    outcome = std::move(*written);
    report_name = *a.output;
  } else {
    outcome = generator.generate_report(a.base, line_end);
    report_name = report_file_name(a.base);
  }
  switch (outcome.failure()) {
    case Failure::none:
      // The one line a report with numbers too long for their fields needs.
      if (!outcome.message().empty()) tool::tell_about(err, REPORT, report_name, outcome.message());
      return EXIT_DONE;
    case Failure::not_created:
      return tool::refuse_about(err, REPORT, report_name, std::string(outcome.message()) + because(outcome));
    default:  // refused is asked before anything was opened: not here
      break;
  }
  // What was written up to the failure stays, as Print report leaves it.
  const std::string detail = outcome.message() == UNKNOWN_FIELD ? unknown_field : "";
  return tool::refuse_about(err, REPORT, report_name, std::string(outcome.message()) + detail);
}

}  // namespace

int run_report(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Files& files,
               bool out_is_terminal) {
  tool::CommandLine line = tool::read_command_line(REPORT, args, err);
  if (std::optional<int> status = tool::answer_without_running(REPORT, line, out, err)) return *status;
  std::optional<Arguments> a = arguments_of(line, err);
  if (!a) return EXIT_USAGE;

  // The configuration first and then the database, with mivo_rg's checks and texts.
  Settings settings;
  if (!read_configuration(files, a->config, settings, err)) return EXIT_REFUSED;
  Catalogue catalogue;
  RecordAccess records;
  if (Outcome opened = open_database(files, a->base, catalogue, records); !opened) {
    tool::tell(err, REPORT, tool::database_failure(a->base, opened));
    return EXIT_REFUSED;
  }

  Sheet sheet(catalogue, settings.number(NumberSetting::rg_default_flags));
  SheetList list;
  SheetStore store(files, sheet, list, sheets_file_name(a->base), database_files(a->base).database);
  // A name that found no room in the list is as good as missing, as in
  // mivo_rg's menus; asking for it says so.
  store.scan_sheet_names();
  if (a->list) {
    for (int i = 0; i < list.count(); ++i) {
      // Loaded as Load sheet loads it, its layout part and all.
      store.load_named(std::string(list.name(i)));
      out << safe_text(list.name(i)) + (sheet.layout.uses_sections() ? "\tsections\n" : "\n");
    }
    return tool::finish_output(REPORT, out, err, EXIT_DONE);
  }
  if (!load_sheet(store, list, a->sheet, err)) return EXIT_REFUSED;

  // The report goes on with the tag table's positions alone, as it always has.
  if (records.tag_extension() == TagExtension::ignored) {
    tool::tell_about(err, REPORT, database_files(a->base).tags,
                     "the tags past position 511 are ignored: the tag file or the index has been changed by another "
                     "program since they were written; the report has the tagged records of positions 1 to 511");
  }
  ReportGenerator generator(files, sheet, catalogue, records);
  // A sheet that cannot be printed is refused before any output is opened:
  // nothing is written, nor a file emptied.
  if (Outcome refusal = generator.refusal(); !refusal) {
    return tool::refuse_about(err, REPORT, store.stored_file_name(),
                              sheet_named(a->sheet) + ": " + std::string(refusal.message()));
  }
  return write_where_asked(generator, *a, report_line_end(settings), files, out, out_is_terminal, err,
                           unknown_field_detail(store, a->sheet, a->base, catalogue));
}

}  // namespace mivo::report_tool
