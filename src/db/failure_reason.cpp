// The reasons of failures, for messages.
#include "db/failure_reason.h"

#include "text/safe_text.h"

namespace mivo {

std::string because(const Files& files) {
  std::string reason = files.failure();
  return reason.empty() ? "" : ": " + safe_text(reason);
}

}  // namespace mivo
