// Bytes from a file or the command line made safe to show in a message.
#pragma once

#include <string>
#include <string_view>

namespace mivo {

// The bytes with every control character (C0, DEL, and C1 written in UTF-8)
// and every byte that is not part of valid UTF-8 written as \xNN instead;
// every other character as it stands.
std::string safe_text(std::string_view bytes);

}  // namespace mivo
