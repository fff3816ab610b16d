// Linking and copying a database's files, and writing its index and tags back.
#include "data/database_copy.h"

#include <filesystem>

#include "data/demo_files.h"
#include "support/fixtures.h"

namespace mivo::bench {

// Gives a run its own set of files under another base name. The linked database file shares its
// bytes with the source, so only the index and tags may be rewritten. Both are kept in memory for
// restore(), which the constructor also calls to create them.
DatabaseCopy::DatabaseCopy(const std::string& source_base, const std::string& copy_base) : base_(copy_base) {
  std::filesystem::create_directories(std::filesystem::path(copy_base).parent_path());
  // A file left from an earlier run would make both the link and the copy fail.
  std::filesystem::remove(base_ + ".db");
  std::error_code linked;
  std::filesystem::create_hard_link(source_base + ".db", base_ + ".db", linked);
  if (linked) std::filesystem::copy_file(source_base + ".db", base_ + ".db");
  index_ = test::read_file(source_base + ".x");
  tags_ = test::read_file(source_base + ".tg");
  restore();
}

// Replaces both files whole, so it can be called any number of times.
void DatabaseCopy::restore() const {
  write_bytes(base_ + ".x", index_);
  write_bytes(base_ + ".tg", tags_);
}

}  // namespace mivo::bench
