// Reads the arguments and the database; writes a sheet as a template, or reads a template and stores it as Save
// sheet stores a sheet.
#include "sheet/sheet_command.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "common/database_failure.h"
#include "db/catalogue.h"
#include "db/database_files.h"
#include "db/failure_reason.h"
#include "db/open_database.h"
#include "db/records.h"
#include "sheet/sheet.h"
#include "store/layout_file.h"
#include "store/sheet_format.h"
#include "store/sheet_list.h"
#include "store/sheet_store.h"
#include "store/sheet_template.h"
#include "store/template_words.h"
#include "text/characters.h"
#include "text/safe_text.h"
#include "text/text_cells.h"

namespace mivo::sheet_tool {
namespace {

// run_sheet reads the command line against this option table, opens the database and passes its
// catalogue to export_sheet or import_sheet. Both tie a Sheet, a SheetList and a SheetStore
// together, so the store loads into, or stores from, the very Sheet the template functions work
// on. An export puts nothing on the output until the template has been read back and compared; an
// import changes nothing until the template has parsed and its name has passed.
constexpr tool::Option OPTIONS[] = {
    {.name = "--export", .value = "NAME", .help = "write the sheet NAME as a template on standard output"},
    {.name = "--import",
     .value = "FILE",
     .help = "store the template in FILE as a sheet, under the name its sheet line gives"},
    {.name = "--name", .value = "NAME", .help = "with --import: store the sheet under NAME instead"},
    {.name = "--replace", .help = "with --import: replace a sheet of that name that is already there"},
};
const tool::Tool SHEET{
    .name = "mivo_sheet",
    .options = OPTIONS,
    .operands = "database",
    .about =
        "Writes one of the database's sheets as a text template, or stores a template as a sheet,\n"
        "as Save sheet in mivo_rg stores it.\n",
    .more = "See mivo_sheet(1) for the templates.\n",
};

// When arguments_of returns one, exactly one of export_name and import_file is set, and name and
// replace occur only with import_file. The two commands dereference their option on that promise.
struct Arguments {
  std::optional<std::string> export_name;
  std::optional<std::string> import_file;
  std::optional<std::string> name;
  bool replace = false;
  std::string base;
};

// The arguments of a command line that asks for a run; nothing, after the
// usage error, when its options do not go together.
std::optional<Arguments> arguments_of(const tool::CommandLine& line, std::ostream& err) {
  Arguments a;
  for (const auto& [name, value] : line.options) {
    // The last branch takes whatever is left as --replace, so an option added to the table needs
    // its own branch here. If an option is given twice, the later value stands.
    if (name == "--export") a.export_name = value;
    else if (name == "--import") a.import_file = value;
    else if (name == "--name") a.name = value;
    else a.replace = true;
  }
  std::string_view wrong;
  // Equal answers mean both options were given or neither was, so one test refuses both cases.
  if (a.export_name.has_value() == a.import_file.has_value()) {
    wrong = "give either --export NAME or --import FILE";
  } else if (a.export_name && (a.name || a.replace)) {
    wrong = "--name and --replace go with --import";
  } else if (a.import_file && a.import_file->empty()) {
    wrong = "--import needs a file name";
  }
  if (!wrong.empty()) {
    tool::usage_error(err, SHEET, wrong);
    return std::nullopt;
  }
  // The operand must exist by now: run_sheet calls this only after answer_without_running has let
  // the command line through.
  a.base = line.operands[0];
  return a;
}

std::string sheet_named(std::string_view name) { return "sheet \"" + safe_text(name) + "\""; }

// The sheet's block and layout part as a store would write them.
std::string stored_text(const Sheet& sheet) {
  // The block comes first because the layout part carries a check computed from it. The name goes
  // into both, so two sheets compare equal only under the same name.
  const std::string block = sheet_block_text(sheet.name, sheet);
  return block + layout_part_text(sheet.name, block_check(block), sheet);
}

// Tells what a load said of the sheet's part of the layout file.
void tell_layout(const SheetStore& store, std::string_view name, std::string_view message, std::ostream& err) {
  const std::string file = store.layout_file_name();
  for (const LayoutNote& note : store.layout_notes()) {
    tool::tell_about(err, SHEET, file + ":" + std::to_string(note.line),
                     sheet_named(name) + ": " + safe_text(note.text));
  }
  // Only these two messages are told here; export_sheet judges any other message of the load.
  if (message == LAYOUT_NOT_READ || message == LAYOUT_OTHER_VERSION) {
    tool::tell_about(err, SHEET, file, sheet_named(name) + ": " + std::string(message));
  }
}

int export_sheet(const Arguments& a, Files& files, std::ostream& out, bool out_is_terminal, std::ostream& err,
                 const Catalogue& catalogue) {
  const std::string& name = *a.export_name;
  Sheet sheet(catalogue, template_words::DEFAULT_FLAGS);
  SheetList list;
  SheetStore store(files, sheet, list, sheets_file_name(a.base), database_files(a.base).database);
  // The scan must precede the lookup and the count below, which both read the list.
  store.scan_sheet_names();
  const std::string file = store.stored_file_name();
  if (list.find_sheet_name(name) < 0) {
    return tool::refuse_about(err, SHEET, file,
                              list.count() == 0 ? "No sheets defined for this database" : "no " + sheet_named(name));
  }
  const Outcome loaded = store.load_named(name);
  // Tested ahead of the general failure so that a corrupt sheet gets its own wording.
  if (loaded.message() == CORRUPT_SHEET) return tool::refuse_about(err, SHEET, file, sheet_named(name) + " is corrupt");
  if (!loaded) {
    return tool::refuse_about(err, SHEET, file,
                              sheet_named(name) + ": " + std::string(loaded.message()) + because(loaded));
  }
  // Told before the checks that follow, so the layout notes appear even when the export is then
  // refused.
  tell_layout(store, name, loaded.message(), err);
  const std::string_view said = loaded.message();
  // A load can succeed and still carry a message. The four layout messages let the export go on; a
  // message not listed here refuses it.
  if (!said.empty() && said != LAYOUT_NOT_READ && said != LAYOUT_OTHER_VERSION && said != LAYOUT_ENTRIES_IGNORED &&
      said != LAYOUT_ENTRIES_KEPT) {
    // A literal whose text found no room in the sheet: its template would lose the text.
    return tool::refuse_about(err, SHEET, file,
                              sheet_named(name) + ": " + std::string(said) + ": not written as a template");
  }
  if (!store.unknown_field_names().empty()) {
    return tool::refuse_about(err, SHEET, file,
                              sheet_named(name) + " uses the field \"" +
                                  safe_text(store.unknown_field_names().front()) + "\", which " +
                                  safe_text(database_files(a.base).database) + " does not have");
  }
  // This reorders the sheet itself, so the template and the comparison further down both see the
  // same order.
  in_file_order(sheet);
  const Result<std::string> written = write_template(name, sheet);
  if (!written) {
    return tool::refuse_about(err, SHEET, file,
                              sheet_named(name) + " cannot be written as a template: " + safe_text(written.message()));
  }
  // What is written reads back as this very sheet, or is not written.
  Sheet again(catalogue, template_words::DEFAULT_FLAGS);
  // The second sheet starts from the defaults, not from a copy, so content the template fails to
  // carry shows up as a difference.
  const TemplateReading reading = read_template(*written, again, catalogue);
  // Both stored texts contain the name, so it is made equal before they are compared.
  again.name = sheet.name;
  if (reading.error || stored_text(again) != stored_text(sheet)) {
    return tool::refuse_about(err, SHEET, file,
                              sheet_named(name) + " cannot be written as a template that reads back as the same sheet");
  }
  if (out_is_terminal) {
    // The last byte is kept out of safe_text and a plain line end is written in its place. Output
    // that is not a terminal gets the template unchanged.
    out << safe_text(written->substr(0, written->size() - 1)) << '\n';
  } else {
    out << *written;
  }
  return tool::finish_output(SHEET, out, err, EXIT_DONE);
}

// "file:line:column: what", the line and a caret under the place; the
// column counts characters from 1, as the caret stands by the cells they take.
std::string template_error(std::string_view file, const TemplateError& e) {
  // With two plain characters before the error, the column is 3 and the caret gets two spaces
  // after the indent. The padding is measured on the text as shown, since safe_text can change its
  // width.
  const std::string_view before = std::string_view(e.text).substr(0, cell_start(e.text, e.at));
  const std::string shown_before = safe_text(before);
  return safe_text(file) + ":" + std::to_string(e.line) + ":" + std::to_string(char_count(before) + 1) + ": " +
         safe_text(e.message) + "\n  " + safe_text(e.text) + "\n  " +
         std::string(static_cast<std::size_t>(text_width(shown_before)), ' ') + "^";
}

// Whether the sheet can be added to, or replace one of, the sheets as they
// are: done, or refused with why not.
Outcome store_refusal(const SheetList& stored, std::string_view name, bool replace) {
  const auto refused = [](std::string_view why) { return Outcome::failed(why, Failure::refused); };
  // An existing name is settled first: replacing adds no name, so the two limits below do not
  // apply to it.
  if (stored.find_sheet_name(name) >= 0) {
    return replace ? Outcome() : refused("a sheet of that name is there: --replace replaces it");
  }
  if (stored.count() >= SHEETS_MAX) return refused("Too many sheets for this database");
  // Each name takes its length plus one byte, and an exact fit is allowed: with 4 bytes left, a
  // name of 3 fits and one of 4 does not.
  if (stored.name_space_used() + name.size() + 1 > NAME_SPACE_BYTES) {
    return refused("no room for another name in the list of sheets");
  }
  return {};
}

int import_sheet(const Arguments& a, Files& files, std::ostream& err, const Catalogue& catalogue) {
  const std::string& path = *a.import_file;
  Opened in = files.open_read(path);
  // A failed open is carried into text, so the next check reports open and read failures alike.
  Result<std::string> text = in ? read_up_to(**in, TEMPLATE_BYTES_MAX) : Result<std::string>(in.outcome());
  if (!text) return tool::refuse_about(err, SHEET, path, "cannot read the template" + because(text.outcome()));
  // Reached only when the open succeeded. The text is in memory, so the file is let go before
  // anything is stored.
  in->reset();
  if (text->size() > TEMPLATE_BYTES_MAX) {
    return tool::refuse_about(err, SHEET, path,
                              "a template is at most " + std::to_string(TEMPLATE_BYTES_MAX) + " bytes");
  }
  Sheet sheet(catalogue, template_words::DEFAULT_FLAGS);
  const TemplateReading reading = read_template(*text, sheet, catalogue);
  if (reading.error) {
    // Plain tell is used because template_error already begins with the file name and place.
    tool::tell(err, SHEET, template_error(path, *reading.error));
    return EXIT_REFUSED;
  }
  // --name wins over the sheet line, and the chosen name passes the same checks whichever it came
  // from.
  const std::string name = a.name.value_or(reading.name);
  if (name.empty())
    return tool::refuse_about(err, SHEET, path, "the template has no sheet line naming the sheet: give --name");
  if (Outcome refusal = sheet_name_refusal(name); !refusal) {
    return tool::refuse_about(err, SHEET, path, sheet_named(name) + ": " + std::string(refusal.message()));
  }
  // Set before the store runs, because the store works from this sheet.
  sheet.name = name;
  SheetList list;
  SheetStore store(files, sheet, list, sheets_file_name(a.base), database_files(a.base).database);
  // The decision is a callback so that it is made on the names the store hands over; the local
  // list is never scanned here. A refusal comes back as the failed outcome tested next.
  const Outcome stored =
      store.store_current_if([&name, &a](const SheetList& names) { return store_refusal(names, name, a.replace); });
  if (!stored) {
    return tool::refuse_about(err, SHEET, store.sheets_file_name(),
                              sheet_named(name) + " not stored: " + std::string(stored.message()));
  }
  return EXIT_DONE;
}

}  // namespace

int run_sheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Files& files,
              bool out_is_terminal) {
  tool::CommandLine line = tool::read_command_line(SHEET, args, err);
  // Must come before arguments_of, which reads the operand.
  if (std::optional<int> status = tool::answer_without_running(SHEET, line, out, err)) return *status;
  std::optional<Arguments> a = arguments_of(line, err);
  if (!a) return EXIT_USAGE;

  Catalogue catalogue;
  RecordAccess records;
  // The catalogue filled here is used by every Sheet made later, so it lives in this function
  // until the command returns.
  if (Outcome opened = open_database(files, a->base, catalogue, records); !opened) {
    tool::tell(err, SHEET, tool::database_failure(a->base, opened));
    return EXIT_REFUSED;
  }
  // Without --export, arguments_of has made sure that --import was given.
  if (a->export_name) return export_sheet(*a, files, out, out_is_terminal, err, catalogue);
  return import_sheet(*a, files, err, catalogue);
}

}  // namespace mivo::sheet_tool
