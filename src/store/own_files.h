// Every file that belongs to a database: the one list of them, for refusing to write anything else over one.
#pragma once

#include <string>
#include <vector>

namespace mivo {

// The files of the database with that base name: its header and records,
// index and tags and their lock, and every file that keeps its sheets (the
// sheets file, the work file, their lock, the unsaved changes, the layout
// files of the sheets file and of the unsaved changes, and the names
// they are written under). A file that comes to belong to a database is
// added here, and every writer that must keep off them follows.
std::vector<std::string> database_own_files(const std::string& base);

}  // namespace mivo
