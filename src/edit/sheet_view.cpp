// Drawing the sheet view.
#include "edit/sheet_view.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "config/format.h"
#include "sheet/computed_words.h"

namespace mivo {
namespace {

// The columns a line's mark needs left of the sheet: two for the mark and
// one between it and the sheet, where the edge bar stands.
constexpr int MARK_MARGIN = 3;

}  // namespace

bool SheetView::marks_in_margin() const {
  return sheet_.layout.uses_sections() && sheet_.settings.indent >= MARK_MARGIN;
}

void SheetView::draw_field(const SheetField& field) {
  const Geometry& g = screen_.geometry();
  const WindowScroll scroll = window_scroll(sheet_);
  int sx = scroll.screen_column(field.column);
  if (field.column < sheet_.left_column || sx >= g.columns) return;
  int row = scroll.screen_row(field.line);
  // The field's cells, no further than the layout's right edge.
  int cells = std::min<int>(std::max<int>(field.length, 0), g.columns - sx);
  std::string_view text = field.text != nullptr ? std::string_view(field.text) : std::string_view();
  Terminal& term = screen_.term();
  if (field.kind == FIELD_LITERAL) {
    term.set_attribute(screen_.settings().colour(ColourSetting::browse_text));
    put_clipped(term, sx, row, text, cells);
  } else if (is_computed(field)) {
    // What it computes, in the words a reader of the sheets file alone
    // prints in its place.
    term.set_attribute(screen_.settings().colour(ColourSetting::computed));
    put_padded(term, sx, row, computed_words(field), cells);
  } else {
    term.set_attribute(screen_.settings().colour(ColourSetting::browse_bar));
    put_padded(term, sx, row, text, cells);  // the name, then blanks up to the length
  }
}

void SheetView::draw_row(int window_row, const SheetField* list) {
  const Geometry& g = screen_.geometry();
  const SheetSettings& s = sheet_.settings;
  Terminal& term = screen_.term();
  int row = Geometry::screen_row(window_row);
  // A pop-up may have reached past the sheet: the rest of the row goes back
  // to what the frame shows there.
  term.move(0, row);
  term.set_attribute(screen_.settings().colour(ColourSetting::background));
  term.clear_to_end_of_row();
  draw_edge_bars(row);
  if (marks_in_margin()) {
    const int line = window_scroll(sheet_).line_at(window_row);
    if (line >= 0 && line < SHEET_LINES) {
      const std::string_view mark = section_mark(sheet_.layout.section_of(line));
      // Against the sheet, one column left of it free for the edge bar.
      put_clipped(term, s.indent - 1 - static_cast<int>(mark.size()), row, mark);
    }
  }

  term.set_attribute(screen_.settings().colour(ColourSetting::browse_text));
  int count = s.width + s.indent < g.columns ? s.width : g.columns - s.indent;
  // Paint only the part of the sheet area that lies on the screen.
  int start = std::max<int>(s.indent, 0);
  int end = std::min<int>(s.indent + count, Terminal::COLUMNS);
  put_blanks(term, start, row, end - start);
  for (const SheetField* f = list; f != nullptr; f = f->next) draw_field(*f);
}

void SheetView::draw_rows(int first, int end) {
  const WindowScroll scroll = window_scroll(sheet_);
  // Rows outside the window are not the sheet's, even where a pop-up that
  // was too tall for a low window covered them.
  end = std::min(end, screen_.geometry().window_rows());
  for (int r = std::max(first, 0); r < end; ++r) draw_row(r, sheet_.line_list(scroll.line_at(r)));
}

void SheetView::draw_sheet() {
  const Geometry& g = screen_.geometry();
  Terminal& term = screen_.term();
  int column = sheet_.settings.indent + Geometry::NAME_FROM_INDENT;
  term.move(std::max(column, 0), Geometry::HEAD_ROW);
  term.set_attribute(screen_.settings().colour(ColourSetting::background));
  term.clear_to_end_of_row();
  term.set_attribute(screen_.settings().colour(ColourSetting::browse_head));
  put_clipped(term, column, Geometry::HEAD_ROW, " " + sheet_.name + " ");
  draw_rows(0, g.window_rows());
}

void SheetView::draw_frame() {
  screen_.clear_screen();
  for (int r = 0; r < screen_.geometry().window_rows(); ++r) draw_edge_bars(Geometry::screen_row(r));
}

void SheetView::draw_edge_bars(int row) {
  const Settings& settings = screen_.settings();
  // Bars only where the sheet area would not stand out by its colour.
  if (settings.colour(ColourSetting::background) != settings.colour(ColourSetting::browse_text)) return;
  const SheetSettings& s = sheet_.settings;
  Terminal& term = screen_.term();
  term.set_attribute(settings.colour(ColourSetting::background));
  if (s.indent != 0) put_clipped(term, s.indent - 1, row, "|");
  if (s.width + s.indent < screen_.geometry().columns - 1) put_clipped(term, s.width + s.indent, row, "|");
}

void SheetView::draw_status_line() {
  const Geometry& g = screen_.geometry();
  Terminal& term = screen_.term();
  std::string text = format_text(
      "C:%D L:%D T:%D O:%D%S",
      {static_cast<std::int16_t>(sheet_.cursor_column + 1), static_cast<std::int16_t>(sheet_.cursor_line + 1),
       sheet_.top_line, sheet_.left_column, std::string_view(sheet_.modified ? " *" : "")});
  // A margin too narrow for the lines' marks leaves the cursor line's to the status line.
  if (sheet_.layout.uses_sections() && !marks_in_margin()) {
    text += " " + std::string(section_mark(sheet_.layout.section_of(sheet_.cursor_line)));
  }
  int column = sheet_.settings.indent;
  // A message the status line replaces may have started left of the
  // indent (moved left on a narrow terminal): its row is cleared whole.
  term.move(screen_.message_shown() ? 0 : std::max(column, 0), g.status_row());
  term.set_attribute(screen_.settings().colour(ColourSetting::background));
  if (column < Terminal::COLUMNS || screen_.message_shown()) term.clear_to_end_of_row();
  put_clipped(term, column, g.status_row(), text);
  screen_.forget_message();
}

}  // namespace mivo
