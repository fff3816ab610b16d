// Clears the terminal outside curses mode, before another program starts on it.
#pragma once

namespace mivo {

// Sends the terminal's own clear-screen sequence to standard output.
void emit_terminal_clear();

}  // namespace mivo
