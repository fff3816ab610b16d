// A copy of a database that a run of mivo_select may rewrite, put back before each run.
#pragma once

#include <string>

namespace mivo::bench {

// The database file is linked (copied where it cannot be), the index and
// tag file copied; restore() writes them back as they were.
class DatabaseCopy {
 public:
  // Copies source_base's files to copy_base's.
  DatabaseCopy(const std::string& source_base, const std::string& copy_base);
  void restore() const;
  const std::string& base() const { return base_; }

 private:
  std::string base_;
  std::string index_;
  std::string tags_;
};

}  // namespace mivo::bench
