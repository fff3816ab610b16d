// Taking the database lock for reading and for writing.
#include "db/database_lock.h"

#include "db/database_files.h"
#include "text/safe_text.h"

namespace mivo {
namespace {

// "10 seconds", "1 second", "250 ms".
std::string duration_text(std::chrono::milliseconds wait) {
  if (wait.count() % 1000 != 0) return std::to_string(wait.count()) + " ms";
  const auto seconds = wait.count() / 1000;
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// True when neither a database nor its lock file is there.
bool nothing_there(Files& files, const DatabaseFiles& names) {
  return !files.exists(names.lock) && !files.exists(names.database) && !files.exists(names.new_database);
}

}  // namespace

DatabaseLocking lock_database_for_reading(Files& files, const std::string& base, std::chrono::milliseconds wait) {
  const DatabaseFiles names = database_files(base);
  // Nothing to read, and no lock to make for it.
  if (nothing_there(files, names)) return {DatabaseLock(nullptr), ""};
  LockOutcome taken = files.take_lock(names.lock, LockMode::shared, names.database, wait);
  if (taken.refusal == LockRefusal::busy) return {std::nullopt, std::string(DATABASE_BUSY)};
  return {DatabaseLock(std::move(taken.lock)), ""};
}

DatabaseLocking lock_database_for_writing(Files& files, const std::string& base, Writing writing,
                                          std::chrono::milliseconds wait) {
  const DatabaseFiles names = database_files(base);
  if (writing == Writing::changes && nothing_there(files, names)) {
    // Opened only to leave the system's reason in failure() for the message.
    files.open_read(names.database);
    return {std::nullopt, "could not open database"};
  }
  LockOutcome taken = files.take_lock(names.lock, LockMode::exclusive, names.database, wait);
  const std::string lock_file = safe_text(names.lock);
  switch (taken.refusal) {
    case LockRefusal::none:
      return {DatabaseLock(std::move(taken.lock)), ""};
    case LockRefusal::busy:
      return {std::nullopt, "the database is in use: another program has held its lock " + lock_file + " for " +
                                duration_text(wait) + "; try again when it is done"};
    case LockRefusal::not_regular:
      return {std::nullopt, "cannot lock the database: " + lock_file + " is not a regular file"};
    case LockRefusal::unavailable:
      break;
  }
  std::string reason = files.failure();
  return {std::nullopt, "cannot lock the database with " + lock_file + (reason.empty() ? "" : ": " + safe_text(reason))};
}

}  // namespace mivo
