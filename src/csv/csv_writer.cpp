// RFC 4180 quoting.
#include "csv/csv_writer.h"

namespace mivo {
namespace {

// Whether the value holds a byte that makes it quoted: a comma, a double
// quote, CR or LF. One pass over its bytes, as a row is most of the cost
// of printing one.
bool needs_quotes(std::string_view f) {
  for (char c : f) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

}  // namespace

void append_csv_row(std::string& out, std::span<const std::string_view> fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    std::string_view f = fields[i];
    bool quote = needs_quotes(f) || (f.empty() && fields.size() == 1);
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
