// The colour block and frame characters every widget is given.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/settings.h"
#include "platform/screen_char.h"

namespace mivo {

// Five attributes by slot; each widget says which slots it uses.
struct ColorBlock {
  std::uint8_t base = 0x70;
  std::uint8_t frame = 0x70;
  std::uint8_t text = 0x70;
  std::uint8_t item = 0x07;
  std::uint8_t bar = 0x07;
};

// The block a widget uses when it is given none.
constexpr ColorBlock DEFAULT_COLORS{};

// Frame characters: top-left, top-right, bottom-left, bottom-right,
// horizontal, vertical.
struct BorderChars {
  std::array<ScreenChar, 6> chars{};

  // The first six characters of a text, read by the text rule; missing
  // positions are blank, and so is a character that does not take exactly
  // one cell, so that the frame keeps its shape.
  static BorderChars from_text(std::string_view text);
  const ScreenChar& top_left() const { return chars[0]; }
  const ScreenChar& top_right() const { return chars[1]; }
  const ScreenChar& bottom_left() const { return chars[2]; }
  const ScreenChar& bottom_right() const { return chars[3]; }
  const ScreenChar& horizontal() const { return chars[4]; }
  const ScreenChar& vertical() const { return chars[5]; }
};

// The standard blocks, from the settings at the time of the call.
ColorBlock menu_colors(const Settings& settings);
ColorBlock browse_colors(const Settings& settings);
ColorBlock edit_colors(const Settings& settings);
// The frame characters of the border-chars setting.
BorderChars border_chars(const Settings& settings);

}  // namespace mivo
