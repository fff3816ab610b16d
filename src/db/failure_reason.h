// The reason a file operation failed, as messages give it.
#pragma once

#include <string>

#include "platform/files.h"

namespace mivo {

// ": " and the reason the files give for their last failure, shown safely;
// "" when they give none.
std::string because(const Files& files);

}  // namespace mivo
