// A database the tools could not open, as their messages name it.
#pragma once

#include <string>

#include "platform/outcome.h"

namespace mivo::tool {

// "file: words" for a failure of open_database on the database `base`: the
// file it is about (the database, index or tag file), the failure's own
// words, and the system's reason where it gave one; the file name and
// reason shown safely.
std::string database_failure(const std::string& base, const Outcome& failure);

}  // namespace mivo::tool
