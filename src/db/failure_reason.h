// The reason a file operation failed, as messages give it.
#pragma once

#include <string>

#include "platform/outcome.h"

namespace mivo {

// ": " and the system's reason for the failure, shown safely; "" when it
// gave none.
std::string because(const Outcome& failure);

}  // namespace mivo
