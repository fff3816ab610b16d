// Text from data made safe to show on a terminal: control characters and bytes that are not UTF-8 become \xNN.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mivo::select {

// The bytes as they may reach a terminal: every UTF-8 character that is not
// a control character stays as it is; a control character (C0, DEL, or a C1
// character written in UTF-8) and every byte that is not part of a valid
// UTF-8 character is written as \x and two upper-case hexadecimal digits,
// byte by byte.
std::string shown_text(std::string_view bytes);

// The number of characters in the text: each valid UTF-8 character counts
// one, and so does each byte that is not part of one.
std::size_t character_count(std::string_view bytes);

}  // namespace mivo::select
