// Reading the Sheet Setup form's values back.
#include "sheet/sheet_setup.h"

#include <cstdint>

#include "config/number.h"

namespace mivo {
namespace {

// Turns the settings into editable texts and back again, checking each typed number by itself, so
// that one refused value keeps its old setting while the others still take effect.
constexpr std::int16_t SPACING_MAX = 60;

std::string unsigned_text(std::int16_t value) { return std::to_string(static_cast<std::uint16_t>(value)); }

}  // namespace

SetupTexts setup_texts(const SheetSettings& settings) {
  return {unsigned_text(settings.indent), unsigned_text(settings.width), unsigned_text(settings.spacing),
          unsigned_text(settings.page_size)};
}

SetupResult apply_setup(SheetSettings settings, const SetupTexts& typed, int layout_columns) {
  SetupResult result{settings, false};
  SheetSettings& s = result.settings;
  s.width = parse_decimal(typed.width);
  const std::int16_t indent = parse_decimal(typed.indent);
  // The width is already the new one here. With 80 columns and width 72, indent 8 gives 80 and is
  // taken, while 9 gives 81 and is refused. Zero or a negative indent skips the test.
  if (indent > 0 && indent + s.width > layout_columns) result.refused = true;
  else s.indent = indent;
  const std::int16_t spacing = parse_decimal(typed.spacing);
  if (spacing >= 0 && spacing <= SPACING_MAX) s.spacing = spacing;
  else result.refused = true;
  const std::int16_t page_size = parse_decimal(typed.page_size);
  if (page_size >= 0) s.page_size = page_size;
  else result.refused = true;
  return result;
}

}  // namespace mivo
