// A database the tools could not open, as their messages name it.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace mivo::tool {

// "file: words" for a failure of open_database on the database `base`: the
// file it is about (the database, index or tag file), the failure's own
// words, and where a file could not be opened the system's reason (from the
// files, just after the failure); the file name and reason shown safely.
std::string database_failure(const Files& files, const std::string& base, std::string_view failure);

}  // namespace mivo::tool
