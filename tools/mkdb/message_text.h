// What messages are made of: bytes from a file or the command line made safe
// to show on a terminal, and the reason a file operation failed.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace mivo::mkdb {

// The bytes with every control character (C0, DEL, and C1 written in UTF-8)
// and every byte that is not part of valid UTF-8 written as \xNN instead;
// everything else as it stands.
std::string safe_text(std::string_view bytes);

// ": " and the reason the files give for their last failure; "" when they
// give none.
std::string because(const Files& files);

}  // namespace mivo::mkdb
