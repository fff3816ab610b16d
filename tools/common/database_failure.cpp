// Naming the file and the reason of a database that does not open.
#include "common/database_failure.h"

#include "common/failure_reason.h"
#include "db/database_files.h"
#include "db/records.h"
#include "text/safe_text.h"

namespace mivo::tool {

std::string database_failure(const Files& files, const std::string& base, std::string_view failure) {
  const DatabaseFiles names = database_files(base);
  std::string file = names.database;
  std::string reason;
  if (failure == "could not open database") {
    reason = because(files);
  } else if (failure == "missing index") {
    file = names.index;
    reason = because(files);
  } else if (failure == "missing tag file") {
    file = names.tags;
    reason = because(files);
  } else if (failure == "invalid tag file") {
    file = names.tags;
    reason = ": shorter than " + std::to_string(TAG_BYTES) + " bytes";
  }
  return safe_text(file) + ": " + std::string(failure) + reason;
}

}  // namespace mivo::tool
