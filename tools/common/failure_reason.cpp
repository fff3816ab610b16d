// The reasons of failures, for messages.
#include "common/failure_reason.h"

#include "text/safe_text.h"

namespace mivo::tool {

std::string because(const Files& files) {
  std::string reason = files.failure();
  return reason.empty() ? "" : ": " + safe_text(reason);
}

}  // namespace mivo::tool
