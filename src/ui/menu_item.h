// One entry of a menu window.
#pragma once

#include <string_view>

namespace mivo {

struct MenuItem {
  int key = 0;            // the key code that chooses this entry directly
  std::string_view text;  // the entry as shown
};

}  // namespace mivo
