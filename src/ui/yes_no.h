// The yes/no window: a question on the hint line and its two answers in a
// small menu centred over the sheet window.
#pragma once

#include <string_view>

#include "ui/popup_menu.h"
#include "ui/screen.h"

namespace mivo {

// Asks the question and offers the two answers; true only for the first
// ("y", or Enter on it). The rows the window covered are repainted.
bool ask_yes_no(Screen& screen, const RepaintRows& repaint, std::string_view yes_text, std::string_view no_text,
                std::string_view question);

}  // namespace mivo
