// Choosing the layout for the terminal's size.
#include "ui/layout.h"

#include "config/format.h"

namespace mivo {
namespace {

// Picks a layout by falling back from the one asked for to the zoom layout, then to a zoom layout
// with fewer lines, with a note on each fallback.
std::int16_t n(int v) { return static_cast<std::int16_t>(v); }

bool holds(TerminalSize size, const Geometry& g) { return size.columns >= g.columns && size.rows >= g.lines; }

}  // namespace

LayoutFit fit_layout(bool zoom, TerminalSize size) {
  const Geometry asked = Geometry::for_zoom(zoom);
  if (holds(size, asked)) return {asked, ""};
  const Geometry small = Geometry::for_zoom(true);
  if (holds(size, small)) {
    return {small, format_text("Terminal %Dx%D is below %Dx%D: zoom layout used",
                               {n(size.columns), n(size.rows), n(asked.columns), n(asked.lines)})};
  }

  Geometry fitted = small;
  // At 64x12 this gives 12 lines and a note of 5 rows; at 64x5 it stops at 9.
  fitted.lines = std::clamp(size.rows, LINES_MIN, small.lines);
  std::string cut;
  if (fitted.lines < small.lines) cut = format_text("%D rows", {n(fitted.window_rows())});
  if (size.columns < small.columns) {
    if (!cut.empty()) cut += ", ";
    // Counted from 1: 50 columns give 51-64, while fitted.columns stays 64.
    cut += format_text("columns %D-%D cut", {n(std::max(size.columns, 0) + 1), n(small.columns)});
  }
  return {fitted, format_text("Terminal %Dx%D: %S", {n(size.columns), n(size.rows), cut})};
}

}  // namespace mivo
