// The --fields list: which columns of a CSV file's first row become the
// database's fields, in which order, under which names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/outcome.h"

namespace mivo::mkdb {

// One field of the list: the column it takes, by its name in the first row,
// and the field's name in the database (the column's own unless renamed).
struct FieldChoice {
  std::string column;
  std::string name;
};

// Reads a list such as `Title,Year=Date,"Notes, short"`: items separated by
// commas, each the name of a column, or a column's name, "=" and the field's
// new name. A name is either bare, the text up to the next comma or "=",
// with the blanks at its ends left out, or in double quotes, taken exactly
// as it stands between them, where it may hold commas, "=" and blanks and
// a doubled quote stands for one. An empty item, a quote not closed, text
// after a closing quote, a second "=", an empty name, a name with a line
// break, two fields of one name and more fields than a database holds are
// errors: the fields in the order given, or the failure (Failure::invalid)
// whose message says which.
Result<std::vector<FieldChoice>> read_field_list(std::string_view text);

}  // namespace mivo::mkdb
