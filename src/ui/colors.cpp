// The standard colour blocks.
#include "ui/colors.h"

#include "text/text_cells.h"

namespace mivo {
namespace {

// Turns settings into the colours and frame characters widgets draw with. The three public blocks
// differ only in the text and bar settings they read; the text colour fills every slot but bar.
ColorBlock block(const Settings& settings, ColourSetting text_setting, ColourSetting bar_setting) {
  std::uint8_t text = settings.colour(text_setting);
  return ColorBlock{text, text, text, text, settings.colour(bar_setting)};
}

}  // namespace

BorderChars BorderChars::from_text(std::string_view text) {
  BorderChars b;
  std::size_t at = 0;
  for (std::size_t i = 0; i < b.chars.size() && at < text.size(); ++i) {
    const TextCell cell = cell_at(text, at);
    // The position is used up even when the character is dropped: a two-cell second character
    // leaves top-right blank, and the third still becomes bottom-left.
    if (cell.width == 1) b.chars[i] = cell.shown;
    at += cell.bytes;
  }
  return b;
}

ColorBlock menu_colors(const Settings& settings) {
  return block(settings, ColourSetting::menu_text, ColourSetting::menu_bar);
}
ColorBlock browse_colors(const Settings& settings) {
  return block(settings, ColourSetting::browse_text, ColourSetting::browse_bar);
}
ColorBlock edit_colors(const Settings& settings) {
  return block(settings, ColourSetting::edit_text, ColourSetting::edit_bar);
}
BorderChars border_chars(const Settings& settings) {
  return BorderChars::from_text(settings.text(TextSetting::border_chars));
}

}  // namespace mivo
