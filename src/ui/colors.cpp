// The standard colour blocks.
#include "ui/colors.h"

namespace mivo {
namespace {

ColorBlock block(const Settings& settings, ColourSetting text_setting, ColourSetting bar_setting) {
  std::uint8_t text = settings.colour(text_setting);
  return ColorBlock{text, text, text, text, settings.colour(bar_setting)};
}

}  // namespace

BorderChars BorderChars::from_text(std::string_view text) {
  BorderChars b;
  for (std::size_t i = 0; i < b.chars.size() && i < text.size(); ++i) b.chars[i] = text[i];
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
