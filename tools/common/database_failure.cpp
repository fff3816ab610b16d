// Naming the file and the reason of a database that does not open.
#include "common/database_failure.h"

#include "db/database_files.h"
#include "db/failure_reason.h"
#include "db/open_database.h"
#include "db/records.h"
#include "text/safe_text.h"

namespace mivo::tool {

// The failure's own words pick the file: a message that matches none of the three known ones is
// put down to the database file, with the reason the failure carries.
std::string database_failure(const std::string& base, const Outcome& failure) {
  const DatabaseFiles names = database_files(base);
  const std::string_view message = failure.message();
  std::string file = names.database;
  std::string reason = because(failure);
  if (message == INDEX_MISSING) {
    file = names.index;
  } else if (message == TAG_FILE_MISSING) {
    file = names.tags;
  } else if (message == TAG_FILE_INVALID) {
    file = names.tags;
    // Overwrites the reason taken above, so the message ends with the length the file falls short
    // of.
    reason = ": shorter than " + std::to_string(TAG_BYTES) + " bytes";
  }
  return safe_text(file) + ": " + std::string(message) + reason;
}

}  // namespace mivo::tool
