// What an operation on the sheets of a database did, with the message the user is to see.
#pragma once

#include <string_view>

namespace mivo {

// `ok` tells whether the operation did what it was asked; the message, when
// there is one, says what went wrong, and may come with ok as well (a name
// or a text that found no room while the rest went on).
struct StoreOutcome {
  bool ok = true;
  std::string_view message;
};

}  // namespace mivo
