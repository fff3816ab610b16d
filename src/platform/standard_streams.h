// What the process's standard streams are connected to.
#pragma once

namespace mivo {

// True when standard output is a terminal, so that what goes there is seen
// rather than read by another program.
bool standard_output_is_terminal();

}  // namespace mivo
