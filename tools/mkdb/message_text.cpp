// The reasons of failures, for messages.
#include "mkdb/message_text.h"

namespace mivo::mkdb {

std::string because(const Files& files) {
  std::string reason = files.failure();
  return reason.empty() ? "" : ": " + safe_text(reason);
}

}  // namespace mivo::mkdb
