// Reads a tmux pane captured with its escapes (capture-pane -e) into cells
// with the PC attribute each one shows.
#pragma once

#include <string>
#include <vector>

namespace mivo::test {

struct PaneCell {
  std::string glyph;  // the character's bytes
  int foreground = -1;  // terminal colour 0 to 15; -1 for the terminal's default
  int background = -1;
};
using PaneRows = std::vector<std::vector<PaneCell>>;

// The rows of the capture, one cell per character, with the colours that the
// SGR sequences before it set.
PaneRows pane_cells(const std::string& capture);

// The PC attribute (background * 16 + foreground) that a cell shows, or -1
// where a colour is the terminal's default or the cell is not in the pane.
int pc_attribute(const PaneRows& rows, int column, int row);

}  // namespace mivo::test
