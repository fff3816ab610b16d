// RFC 4180 quoting.
#include "csv/csv_writer.h"

namespace mivo {

void append_csv_row(std::string& out, std::span<const std::string_view> fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    std::string_view f = fields[i];
    bool quote = f.find_first_of(",\"\r\n") != std::string_view::npos || (f.empty() && fields.size() == 1);
    if (!quote) {
      out += f;
      continue;
    }
    out += '"';
    for (char c : f) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += '\n';
}

}  // namespace mivo
