// Asking the system about the standard streams.
#include "platform/standard_streams.h"

#include <unistd.h>

namespace mivo {

bool standard_output_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace mivo
