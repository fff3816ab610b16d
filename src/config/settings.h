// The settings table: every configuration key with its type, default and value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mivo {

enum class SettingType { colour, number, text };

struct SettingSpec {
  std::string_view key;
  SettingType type;
  std::int16_t number_default;  // colours and numbers
  std::string_view text_default;  // texts
  std::size_t capacity;         // texts: the most characters the value holds
};

constexpr std::size_t SETTING_COUNT = 38;

class Settings {
 public:
  Settings() { apply_defaults(); }

  // Stores every entry's default into its value.
  void apply_defaults();

  // Stores a value read from the configuration file, converted by the key's
  // type. False when the key is not in the table.
  bool assign(std::string_view key, std::string_view value);

  // The value of a colour or number setting.
  std::int16_t number(std::string_view key) const;
  // The attribute byte of a colour setting.
  std::uint8_t colour(std::string_view key) const {
    return static_cast<std::uint8_t>(number(key) & 0xFF);
  }
  // The value of a text setting.
  const std::string& text(std::string_view key) const;

  static const std::array<SettingSpec, SETTING_COUNT>& table();

 private:
  // The entry of a key; a key the program does not have is a programming
  // error and throws std::logic_error.
  std::size_t index_of(std::string_view key, SettingType type) const;

  std::array<std::int16_t, SETTING_COUNT> numbers_{};
  std::array<std::string, SETTING_COUNT> texts_{};
};

}  // namespace mivo
