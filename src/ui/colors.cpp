// The standard colour blocks.
#include "ui/colors.h"

namespace mivo {
namespace {

ColorBlock block(const Settings& settings, std::string_view text_key, std::string_view bar_key) {
  std::uint8_t text = settings.colour(text_key);
  return ColorBlock{text, text, text, text, settings.colour(bar_key)};
}

}  // namespace

BorderChars BorderChars::from_text(std::string_view text) {
  BorderChars b;
  for (std::size_t i = 0; i < b.chars.size() && i < text.size(); ++i) b.chars[i] = text[i];
  return b;
}

ColorBlock menu_colors(const Settings& settings) { return block(settings, "color-menutext", "color-menubar"); }
ColorBlock browse_colors(const Settings& settings) {
  return block(settings, "color-browsetext", "color-browsebar");
}
ColorBlock edit_colors(const Settings& settings) { return block(settings, "color-edittext", "color-editbar"); }
BorderChars border_chars(const Settings& settings) { return BorderChars::from_text(settings.text("border-chars")); }

}  // namespace mivo
