// Formatting and scanning of sheets-file lines.
#include "store/sheet_format.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "config/format.h"
#include "config/number.h"
#include "store/layout_file.h"
#include "text/characters.h"

namespace mivo {
namespace {

// Walks a line the way the loader's patterns read it: a number skips blanks
// and tabs before it and needs a digit; a blank or another character of the
// pattern must match exactly one character of the line.
class LineScanner {
 public:
  explicit LineScanner(std::string_view line) : line_(line) {}

  // The value is overwritten even when no digit is found, so only the result tells whether it
  // counts.
  bool number(std::int16_t& value) {
    bool digits = false;
    value = scan_number(line_, pos_, 10, digits);
    return digits;
  }
  bool expect(char c) {
    if (pos_ >= line_.size() || line_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  std::string_view rest() const { return line_.substr(pos_); }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
};

// Reads the numbers in turn, a single blank between two of them.
bool numbers(LineScanner& scan, std::initializer_list<std::int16_t*> values) {
  bool first = true;
  for (std::int16_t* v : values) {
    // One blank must be there; number() then skips further blanks and tabs, so "3  4" reads while
    // a tab directly after the 3 does not.
    if (!first && !scan.expect(' ')) return false;
    if (!scan.number(*v)) return false;
    first = false;
  }
  return true;
}

}  // namespace

std::string stand_in_text(const SheetField& field) {
  const std::string words = computed_words(field);
  // A negative length counts as 0, which keeps the blank count below from wrapping to a huge size.
  const int length = std::max<int>(field.length, 0);
  const TextPrefix fits = first_cells(words, length);
  // For "sum balance group 1", 19 cells wide, a length of 20 adds one blank and a length of 3
  // leaves "sum".
  return words.substr(0, fits.bytes) + std::string(static_cast<std::size_t>(length - fits.width), ' ');
}

bool is_marker_line(std::string_view line) { return !line.empty() && line.front() == MARKER_BYTE; }

std::string_view marker_name(std::string_view line) {
  // Just one CR goes, so a name stored as "A" with two CRs comes back with one; name_reads_back()
  // catches that. The line must not be empty, as substr(1) would throw.
  if (line.size() > 1 && line.back() == '\r') line.remove_suffix(1);
  return line.substr(1);
}

bool name_reads_back(std::string_view name) { return name.empty() || name.back() != '\r'; }

std::string sheet_block_text(std::string_view name, const Sheet& sheet) {
  std::string block;
  block += MARKER_BYTE;
  block.append(name);
  block += '\n';
  const SheetSettings& s = sheet.settings;
  block += format_text("%D %D %D %D %D\n", {s.indent, s.width, s.spacing, s.page_size, s.repeat_records});
  for (int line = 0; line < SHEET_LINES; ++line) {
    for (const SheetField* f = sheet.line_list(line); f != nullptr; f = f->next) {
      std::string_view text = f->text != nullptr ? std::string_view(f->text) : std::string_view();
      std::int16_t kind = f->kind;
      // Declared outside the branch because `text` refers into it until the line is formatted.
      std::string stand_in;
      if (is_computed(*f)) {
        // Only the written line says literal; the field in the sheet keeps its kind.
        kind = FIELD_LITERAL;
        stand_in = stand_in_text(*f);
        text = stand_in;
      }
      block += format_text("%D %D %D %D %D [%S]\n", {f->column, f->line, kind, f->length, f->flags, text});
    }
  }
  return block;
}

std::optional<SheetSettings> parse_settings_line(std::string_view line) {
  SheetSettings s;
  LineScanner scan(line);
  // Whatever follows the fifth number is ignored, so a CR kept at the line's end does no harm.
  if (!numbers(scan, {&s.indent, &s.width, &s.spacing, &s.page_size, &s.repeat_records})) return std::nullopt;
  return s;
}

// Only the form is checked here; read_block() refuses a line number outside the sheet.
std::optional<StoredField> parse_field_line(std::string_view line) {
  StoredField f;
  LineScanner scan(line);
  if (!numbers(scan, {&f.column, &f.line, &f.kind, &f.length, &f.flags})) return std::nullopt;
  if (!scan.expect(' ') || !scan.expect('[')) return std::nullopt;
  std::string_view text = scan.rest();
  // Searching from the end lets the text hold brackets itself: "[a]b]" gives "a]b".
  std::size_t close = text.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  f.text = text.substr(0, close);
  return f;
}

}  // namespace mivo
