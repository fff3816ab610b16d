// A sheet written as text that a person reads and writes in any text editor: its settings in a short header, then
// its lines as they look, with a marker where each field starts. mivo_sheet(1) describes the notation.
//
// The template holds everything the sheets file and the layout file keep of
// a sheet: reading a template that writing gave yields a sheet that is
// stored as the very same block and layout part, and writing that sheet
// gives the same template again. The entries of the layout file about a
// sheet, and the settings of its fields' entries, are read by the layout
// file's own reader (store/layout_file.h) and written by its writer, so
// that the two never say the same thing in two ways.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "db/catalogue.h"
#include "platform/outcome.h"
#include "sheet/sheet.h"

namespace mivo {

// The largest template that is read: far more than the 60 lines of any
// sheet and its header take, yet a bound on what a file named by mistake costs.
constexpr std::size_t TEMPLATE_BYTES_MAX = 1024 * 1024;

// Where a template does not read, and why.
struct TemplateError {
  int line = 0;        // the line of the template, from 1
  std::size_t at = 0;  // the byte of the line where the fault is (its size: at its end)
  std::string text;    // the line, without its line end
  std::string message;
};

struct TemplateReading {
  std::optional<TemplateError> error;  // nothing when the whole template reads
  std::string name;                    // what its "sheet" line names; empty without one
};

// Reads the template into the sheet, which is emptied first: its settings,
// its fields line by line with their formats and computed values, and its
// report layout. Each line's fields are put in its list in the order the
// template says the sheets file holds them, so that a store writes them in
// that order. Every field named is one of the catalogue's. After an error
// the sheet holds what was read before it and is not to be stored.
TemplateReading read_template(std::string_view text, Sheet& sheet, const Catalogue& catalogue);

// The template of the sheet under the name, with each line's fields in the
// order of its list (the order a store writes them in); or the failure
// (Failure::refused) that says why the sheet cannot be written as one: a
// field that no
// sheet line can show (before the sheet's first column, of a negative
// length, overlapping another, of a kind this version does not know), a
// database field of no name, entries of the layout file kept unknown, a
// name or a setting that holds a control character, a name with a blank at
// an end. Flags other than fill, trim and one offset are written as their
// number ("flags 96").
Result<std::string> write_template(std::string_view name, const Sheet& sheet);

// Puts each line's fields in the order of the sheets file, for a sheet just
// loaded: a load links each field it reads at the front of its line, so
// that the list holds them the other way round (and a store would write
// them so). The template of a stored sheet is written in the file's order.
void in_file_order(Sheet& sheet);

// Whether a sheet can be stored under the name: refused, with why, when it
// is empty, longer than SHEET_NAME_LONGEST bytes (it would not be listed),
// or holds a control character (which would break its marker line). Done
// when it can.
Outcome sheet_name_refusal(std::string_view name);

}  // namespace mivo
