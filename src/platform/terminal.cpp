// Shared behaviour of every terminal.
#include "platform/terminal.h"

namespace mivo {

void Terminal::put_text(std::string_view text) {
  for (char c : text) put_char(static_cast<std::uint8_t>(c));
}

}  // namespace mivo
