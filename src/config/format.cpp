// Formatting of "%D" and "%S" texts.
#include "config/format.h"


namespace mivo {

// Builds the text in one pass over the pattern, taking arguments in order; inserted text is not
// scanned again, so a "%D" inside an argument stays as it is.
std::string format_text(std::string_view pattern, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  auto next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 'D' || pattern[i + 1] == 'S')) {
      bool number = pattern[i + 1] == 'D';
      ++i;
      if (next == args.end()) continue;
      // The argument is used up even when its kind does not match the directive.
      const FormatArg& arg = *next++;
      if (number) {
        if (const auto* n = std::get_if<std::int16_t>(&arg)) {
          int v = *n;
          out += std::to_string(v);
        }
      } else if (const auto* s = std::get_if<std::string_view>(&arg)) {
        out.append(s->data(), s->size());
      }
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace mivo
