// Kept apart because <term.h> defines a macro for every terminal capability.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <cstdio>

#include "platform/terminfo_clear.h"

namespace mivo {

void emit_terminal_clear() {
  char* sequence = tigetstr(const_cast<char*>("clear"));
  if (sequence != nullptr && sequence != reinterpret_cast<char*>(-1)) putp(sequence);
  std::fflush(stdout);
}

}  // namespace mivo
