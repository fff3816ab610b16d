// Asking before the changes to the sheet are lost.
#include "store/questions.h"

namespace mivo {

bool Questions::confirm_abandon() {
  if (!sheet_.modified) return true;
  return ask_yes_no("[Y] lose changes", "[N] keep changes", "About to abandon changes to this sheet");
}

}  // namespace mivo
