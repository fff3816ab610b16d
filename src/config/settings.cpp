// The 39 settings, searched in table order.
#include "config/settings.h"

#include <stdexcept>

#include "config/colour.h"
#include "config/number.h"

namespace mivo {
namespace {

// One constant table drives the settings: an entry ties a key to a type and a slot, and the type
// picks which of three arrays in Settings the slot indexes. apply_defaults fills those arrays from
// the table, assign finds an entry by key and overwrites the same place, and number_of and text_of
// read it back through the entry. The compile-time checks after the table are what allow the first
// two to index without a range test.
constexpr std::size_t PROGRAM_PATH_CAPACITY = 257;

// Taking the setting as its own enumeration keeps type and slot in step: an enumerator of another
// type does not compile, though the slot itself is a plain index.
constexpr SettingSpec colour(std::string_view key, ColourSetting setting, std::int16_t value) {
  return {key, SettingType::colour, static_cast<std::size_t>(setting), value, "", 0};
}
constexpr SettingSpec number(std::string_view key, NumberSetting setting, std::int16_t value) {
  return {key, SettingType::number, static_cast<std::size_t>(setting), value, "", 0};
}
// The default should fit the capacity by itself, since assign cuts to it but apply_defaults stores
// the default whole.
constexpr SettingSpec text(std::string_view key, TextSetting setting, std::string_view value, std::size_t capacity) {
  return {key, SettingType::text, static_cast<std::size_t>(setting), 0, value, capacity};
}

using C = ColourSetting;
using N = NumberSetting;
using T = TextSetting;
// The slot comes from the enumerator, not from the row's place, so the order here matters only to
// code that walks the table. A missing row would leave a zeroed entry at the end, which reads as a
// second colour in slot 0 and fails the check below.
constexpr std::array<SettingSpec, SETTING_COUNT> TABLE{{
    colour("color-background", C::background, 0x1F),
    colour("color-alert", C::alert, 0x4E),
    colour("color-menuframe", C::menu_frame, 0x30),
    colour("color-menutext", C::menu_text, 0x3F),
    colour("color-menubar", C::menu_bar, 0x6F),
    colour("color-menuhigh", C::menu_high, 0x3B),
    colour("color-infoframe", C::info_frame, 0x60),
    colour("color-infotext", C::info_text, 0x6F),
    colour("color-promptframe", C::prompt_frame, 0x30),
    colour("color-prompttext", C::prompt_text, 0x3F),
    colour("color-promptbar", C::prompt_bar, 0x6F),
    colour("color-editframe", C::edit_frame, 0x70),
    colour("color-editprompt", C::edit_prompt, 0x74),
    colour("color-edittext", C::edit_text, 0x70),
    colour("color-editbar", C::edit_bar, 0x6F),
    colour("color-browseframe", C::browse_frame, 0x70),
    colour("color-browsetext", C::browse_text, 0x78),
    colour("color-browsehead", C::browse_head, 0x74),
    colour("color-browsebar", C::browse_bar, 0x6F),
    colour("color-browsetag", C::browse_tag, 0x7B),
    colour("color-logo", C::logo, 0x30),
    colour("color-titlehi", C::title_hi, 0x1B),
    colour("color-titlelo", C::title_lo, 0x13),
    colour("color-helpframe", C::help_frame, 0x30),
    colour("color-helptext", C::help_text, 0x31),
    colour("color-helpkey", C::help_key, 0x34),
    colour("color-tagind", C::tag_ind, 0x6B),
    colour("color-marker", C::marker, 0x7F),
    colour("color-limitind", C::limit_ind, 0x7B),
    // The values the report computes, on the sheet: light-grey/green.
    colour("color-computed", C::computed, 0x2F),
    text("border-chars", T::border_chars, "      ", 31),
    number("show-hints", N::show_hints, 1),
    number("show-warnings", N::show_warnings, 1),
    number("zoom-mode", N::zoom_mode, 0),
    text("report-generator", T::report_generator, "./mivo_rg", PROGRAM_PATH_CAPACITY),
    text("rg-print-command", T::rg_print_command, "/usr/bin/lp", PROGRAM_PATH_CAPACITY),
    text("rg-view-command", T::rg_view_command, "/usr/bin/more", PROGRAM_PATH_CAPACITY),
    number("rg-add-cr", N::rg_add_cr, 1),
    number("rg-default-flags", N::rg_default_flags, 0x18),
}};

// True when the entries of the type name each of its `count` settings exactly once.
constexpr bool each_setting_once(SettingType type, std::size_t count) {
  // Sized for all settings together, so it has room for the slots of whichever type is checked.
  std::array<int, SETTING_COUNT> seen{};
  std::size_t entries = 0;
  for (const SettingSpec& spec : TABLE) {
    if (spec.type != type) continue;
    // The range test must come first, as it guards the index into seen. The increment yields the
    // earlier count, so a slot's second entry is refused.
    if (spec.slot >= count || seen[spec.slot]++ != 0) return false;
    ++entries;
  }
  // With no slot repeated and none out of range, as many entries as settings means none is left
  // out.
  return entries == count;
}
static_assert(each_setting_once(SettingType::colour, COLOUR_SETTINGS), "every colour setting has one table entry");
static_assert(each_setting_once(SettingType::number, NUMBER_SETTINGS), "every number setting has one table entry");
static_assert(each_setting_once(SettingType::text, TEXT_SETTINGS), "every text setting has one table entry");

}  // namespace

const std::array<SettingSpec, SETTING_COUNT>& Settings::table() { return TABLE; }

void Settings::apply_defaults() {
  // Every slot is written, so a later call also discards whatever assign has stored.
  for (const SettingSpec& spec : TABLE) {
    switch (spec.type) {
      case SettingType::colour: colours_[spec.slot] = spec.number_default; break;
      case SettingType::number: numbers_[spec.slot] = spec.number_default; break;
      case SettingType::text: texts_[spec.slot] = std::string(spec.text_default); break;
    }
  }
}

bool Settings::assign(std::string_view key, std::string_view value) {
  for (const SettingSpec& spec : TABLE) {
    // Keys match byte for byte, upper and lower case being different. Assigning a key again
    // replaces its earlier value.
    if (spec.key != key) continue;
    switch (spec.type) {
      case SettingType::colour:
        colours_[spec.slot] = parse_colour(value);
        break;
      case SettingType::number:
        // Text without digits stores 0 rather than keeping the default, and a number beyond 16
        // bits is stored wrapped around.
        numbers_[spec.slot] = parse_number(value);
        break;
      case SettingType::text:
        // A value longer than its buffer keeps what fits.
        texts_[spec.slot] = std::string(value.substr(0, spec.capacity));
        break;
    }
    // True says that the key is known, not that its value was well formed.
    return true;
  }
  return false;
}

std::int16_t Settings::number_of(const SettingSpec& spec) const {
  switch (spec.type) {
    // This is the full stored 16-bit number, where colour() gives its low byte only.
    case SettingType::colour: return colours_.at(spec.slot);
    case SettingType::number: return numbers_.at(spec.slot);
    case SettingType::text: break;
  }
  throw std::logic_error("a text setting has no number: " + std::string(spec.key));
}

const std::string& Settings::text_of(const SettingSpec& spec) const {
  if (spec.type != SettingType::text) throw std::logic_error("not a text setting: " + std::string(spec.key));
  // The entry is the caller's and may not come from the table, so at() checks its slot and throws
  // std::out_of_range for a bad one.
  return texts_.at(spec.slot);
}

}  // namespace mivo
