// A failure that ends the program during start-up.
#pragma once

#include <string>

namespace mivo {

// Thrown where start-up cannot go on; the application shuts down, writes
// "MIVO_RG: " and the message to standard error and ends with exit code 1.
struct FatalError {
  std::string message;
};

}  // namespace mivo
