// The names of a database's files, formed from its base name.
#pragma once

#include <string>

namespace mivo {

struct DatabaseFiles {
  std::string database;  // "<base>.db": the header and the records
  std::string index;     // "<base>.x"
  std::string tags;      // "<base>.tg"
  std::string lock;      // "<base>.lock": held shared by readers of the three files, exclusively by a writer
  // A writer's new files before they take the names above
  // (db/database_replacement.h): once "<base>.tg+" stands, they are the
  // database, each where it stands.
  std::string new_database;  // "<base>.db+"
  std::string new_index;     // "<base>.x+"
  std::string new_tags;      // "<base>.tg+"
  std::string tags_written;  // "<base>.tg+.tmp": the new tag file while it is written
};

inline DatabaseFiles database_files(const std::string& base) {
  return {base + ".db",  base + ".x",  base + ".tg",  base + ".lock",
          base + ".db+", base + ".x+", base + ".tg+", base + ".tg+.tmp"};
}

}  // namespace mivo
