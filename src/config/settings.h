// The settings table: every configuration key with its type, default and value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mivo {

// The colour settings, in table order; each is an attribute byte.
enum class ColourSetting : std::uint8_t {
  background, alert, menu_frame, menu_text, menu_bar, menu_high, info_frame, info_text,
  prompt_frame, prompt_text, prompt_bar, edit_frame, edit_prompt, edit_text, edit_bar,
  browse_frame, browse_text, browse_head, browse_bar, browse_tag, logo, title_hi, title_lo,
  help_frame, help_text, help_key, tag_ind, marker, limit_ind, computed,
};
constexpr std::size_t COLOUR_SETTINGS = static_cast<std::size_t>(ColourSetting::computed) + 1;

// The number settings, in table order.
enum class NumberSetting : std::uint8_t { show_hints, show_warnings, zoom_mode, rg_add_cr, rg_default_flags };
constexpr std::size_t NUMBER_SETTINGS = static_cast<std::size_t>(NumberSetting::rg_default_flags) + 1;

// The text settings, in table order.
enum class TextSetting : std::uint8_t { border_chars, report_generator, rg_print_command, rg_view_command };
constexpr std::size_t TEXT_SETTINGS = static_cast<std::size_t>(TextSetting::rg_view_command) + 1;

enum class SettingType { colour, number, text };

// One entry of the table: the key the configuration file names, and the
// setting it sets (the slot is the value of its ColourSetting, NumberSetting
// or TextSetting, by type).
struct SettingSpec {
  std::string_view key;
  SettingType type;
  std::size_t slot;
  std::int16_t number_default;    // colours and numbers
  std::string_view text_default;  // texts
  std::size_t capacity;           // texts: the most characters the value holds
};

constexpr std::size_t SETTING_COUNT = COLOUR_SETTINGS + NUMBER_SETTINGS + TEXT_SETTINGS;

class Settings {
 public:
  Settings() { apply_defaults(); }

  // Stores every entry's default into its value.
  void apply_defaults();

  // Stores a value read from the configuration file, converted by the key's
  // type. False when the key is not in the table.
  bool assign(std::string_view key, std::string_view value);

  // The attribute byte of a colour setting.
  std::uint8_t colour(ColourSetting setting) const {
    return static_cast<std::uint8_t>(colours_[static_cast<std::size_t>(setting)] & 0xFF);
  }
  std::int16_t number(NumberSetting setting) const { return numbers_[static_cast<std::size_t>(setting)]; }
  const std::string& text(TextSetting setting) const { return texts_[static_cast<std::size_t>(setting)]; }

  // The value an entry of the table holds, for code that walks the table:
  // colours and numbers as numbers, texts as texts. Asking an entry for the
  // other form is a programming error and throws std::logic_error.
  std::int16_t number_of(const SettingSpec& spec) const;
  const std::string& text_of(const SettingSpec& spec) const;

  static const std::array<SettingSpec, SETTING_COUNT>& table();

 private:
  std::array<std::int16_t, COLOUR_SETTINGS> colours_{};
  std::array<std::int16_t, NUMBER_SETTINGS> numbers_{};
  std::array<std::string, TEXT_SETTINGS> texts_{};
};

}  // namespace mivo
