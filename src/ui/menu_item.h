// One entry of a menu window.
#pragma once

#include <string_view>

namespace mivo {

// The key of entries that have no hotkey of their own, such as the lists of
// field names and of sheets. It is the code of the C1 control U+0099, which
// no key of the terminal gives.
constexpr int ENTRY_KEY = 153;

struct MenuItem {
  int key = 0;            // the key code that chooses this entry directly
  std::string_view text;  // the entry as shown
};

}  // namespace mivo
