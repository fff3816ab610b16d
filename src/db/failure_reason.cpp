// The reasons of failures, for messages.
#include "db/failure_reason.h"

#include "text/safe_text.h"

namespace mivo {

std::string because(const Outcome& failure) {
  return failure.reason().empty() ? "" : ": " + safe_text(failure.reason());
}

}  // namespace mivo
