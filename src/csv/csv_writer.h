// Writing one row of CSV text: fields separated by commas, quoted where RFC 4180 needs it, ended by LF.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace mivo {

// Appends the fields as one row. A field holding a comma, a double quote, CR
// or LF is put in double quotes with each double quote doubled; so is the
// only field of a row when it is empty, so that the row is not an empty line.
void append_csv_row(std::string& out, std::span<const std::string_view> fields);

}  // namespace mivo
