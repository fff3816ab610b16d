// The checks shared by the fuzz harnesses.
#include "fuzz_checks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "store/sheet_format.h"

namespace mivo::fuzz {

// Gives the fuzz harnesses one way to fail and two ways to inspect results. A broken check prints
// its message and aborts; image_of turns a sheet's linked lists into comparable values, and
// blocks_problem reads a sheets file line by line and returns the first fault as text for the
// caller to check.
void require(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

SheetImage image_of(const Sheet& sheet) {
  SheetImage image{sheet.settings, {}};
  for (int line = 0; line < SHEET_LINES; ++line) {
    for (const SheetField* f = sheet.line_list(line); f != nullptr; f = f->next) {
      // A field without text gets a mark of its own, so that it differs from one whose text is
      // empty.
      image.fields.emplace_back(f->column, f->line, f->kind, f->length, f->flags,
                                f->text != nullptr ? std::string(f->text) : std::string("(none)"));
    }
  }
  std::sort(image.fields.begin(), image.fields.end());
  return image;
}

std::string blocks_problem(std::string_view sheets_file) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    std::size_t lf = sheets_file.find('\n', start);
    if (lf == std::string_view::npos) break;  // a last line without LF is not read
    lines.push_back(sheets_file.substr(start, lf - start));
    start = lf + 1;
  }
  std::size_t i = 0;
  while (i < lines.size() && !is_marker_line(lines[i])) ++i;
  while (i < lines.size()) {
    std::string name(marker_name(lines[i]));
    ++i;
    if (i >= lines.size() || !parse_settings_line(lines[i])) return "no settings line in block " + name;
    // Stops on the next marker line without consuming it, so the outer loop takes it as the start
    // of a new block.
    for (++i; i < lines.size() && !is_marker_line(lines[i]); ++i) {
      std::optional<StoredField> f = parse_field_line(lines[i]);
      if (!f || f->line < 0 || f->line >= SHEET_LINES) {
        return "unreadable field line in block " + name + ": " + std::string(lines[i]);
      }
    }
  }
  return "";
}

}  // namespace mivo::fuzz
