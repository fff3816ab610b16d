// Taking the database lock for reading and for writing.
#include "db/database_lock.h"

#include "db/database_files.h"
#include "db/failure_reason.h"
#include "text/safe_text.h"

namespace mivo {
namespace {

// "10 seconds", "1 second", "250 ms".
std::string duration_text(std::chrono::milliseconds wait) {
  // A remainder keeps the whole wait in milliseconds, so nothing is rounded away: 1500 gives "1500
  // ms", 2000 gives "2 seconds" and 0 gives "0 seconds".
  if (wait.count() % 1000 != 0) return std::to_string(wait.count()) + " ms";
  const auto seconds = wait.count() / 1000;
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// True when neither a database nor its lock file is there.
bool nothing_there(Files& files, const DatabaseFiles& names) {
  // The new database file counts too: a writer that ended between making its change and renaming
  // the files may have left the records only under that name.
  return !files.exists(names.lock) && !files.exists(names.database) && !files.exists(names.new_database);
}

}  // namespace

Result<DatabaseLock> lock_database_for_reading(Files& files, const std::string& base,
                                               std::chrono::milliseconds wait) {
  const DatabaseFiles names = database_files(base);
  // Nothing to read, and no lock to make for it.
  if (nothing_there(files, names)) return DatabaseLock(nullptr);
  Locked taken = files.take_lock(names.lock, LockMode::shared, names.database, wait);
  // Busy is the one failure passed on to the reader. After any other, the lock returned holds
  // nullptr and the reader goes on without one.
  if (taken.failure() == Failure::busy) return Outcome::failed(DATABASE_BUSY, Failure::busy);
  return DatabaseLock(taken ? std::move(*taken) : nullptr);
}

Result<DatabaseLock> lock_database_for_writing(Files& files, const std::string& base, Writing writing,
                                               std::chrono::milliseconds wait) {
  const DatabaseFiles names = database_files(base);
  // Asked before take_lock, which would make the missing lock file. Writing::makes skips the
  // question, since it needs no earlier database.
  if (writing == Writing::changes && nothing_there(files, names)) {
    // The system's words for the missing database file.
    return Outcome::failed(DATABASE_NOT_OPENED).caused_by(files.open_read(names.database).outcome());
  }
  Locked taken = files.take_lock(names.lock, LockMode::exclusive, names.database, wait);
  if (taken) return DatabaseLock(std::move(*taken));
  const std::string lock_file = safe_text(names.lock);
  // Two kinds of failure have wordings of their own; the rest leave the switch for the general
  // message below, which adds the system's reason and keeps the kind, so that callers can still
  // tell failures apart.
  switch (taken.failure()) {
    case Failure::busy:
      return Outcome::failed("the database is in use: another program has held its lock " + lock_file + " for " +
                                 duration_text(wait) + "; try again when it is done",
                             Failure::busy);
    case Failure::not_regular:
      return Outcome::failed("cannot lock the database: " + lock_file + " is not a regular file",
                             Failure::not_regular);
    default:
      break;
  }
  return Outcome::failed("cannot lock the database with " + lock_file + because(taken.outcome()), taken.failure());
}

}  // namespace mivo
