// Fuzz target: any bytes as the configuration file, read into the settings that then draw a menu and the message lines.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/config_reader.h"
#include "config/settings.h"
#include "fuzz_checks.h"
#include "memory_files.h"
#include "support/memory_terminal.h"
#include "ui/menu.h"
#include "ui/screen.h"

using namespace mivo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::MemoryFiles files;
  files.put("mivo.cfg", bytes);
  Settings settings;
  const Failure result = read_config(files, "mivo.cfg", settings).failure();
  fuzz::require(result == Failure::none || result == Failure::invalid,
                "an open file reads as valid or as a line in error");

  // Only lines ended by LF count: a file without one leaves every default.
  if (bytes.find('\n') == std::string::npos) {
    fuzz::require(result == Failure::none, "a file without a line end is valid");
    Settings defaults;
    for (const SettingSpec& spec : Settings::table()) {
      if (spec.type == SettingType::text) {
        fuzz::require(settings.text_of(spec) == defaults.text_of(spec), "a text setting changed without a line");
      } else {
        fuzz::require(settings.number_of(spec) == defaults.number_of(spec), "a setting changed without a line");
      }
    }
  }
  for (const SettingSpec& spec : Settings::table()) {
    if (spec.type == SettingType::text) {
      fuzz::require(settings.text_of(spec).size() <= spec.capacity, "a text setting outgrew its buffer");
    }
  }

  // Whatever was read, the widgets it colours and frames stay on the screen.
  MemoryTerminal term;
  Screen screen(term, settings);
  screen.set_geometry(Geometry::for_zoom(settings.number(NumberSetting::zoom_mode) != 0));
  screen.clear_screen();
  screen.show_hint("Main menu: manage sheets");
  screen.show_message("Report kept in .rpt file");
  const MenuItem items[] = {{'l', "Load sheet      [L]"}, {'q', "Quit to Mivo    [Q]"}};
  term.push_keys("<Down><Enter>");
  fuzz::require(run_menu(term, {30, 6}, items, screen.menu_look()) == 1, "the menu answers its keys");
  fuzz::require(term.offscreen_writes() == 0, "something was drawn off the screen");
  return 0;
}
