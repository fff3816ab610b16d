// What messages are made of: bytes shown safely (the text layer's safe_text)
// and the reason a file operation failed.
#pragma once

#include <string>

#include "platform/files.h"
#include "text/safe_text.h"

namespace mivo::mkdb {

// ": " and the reason the files give for their last failure; "" when they
// give none.
std::string because(const Files& files);

}  // namespace mivo::mkdb
