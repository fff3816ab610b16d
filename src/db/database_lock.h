// The database lock, "<base>.lock": readers hold it shared while they open a
// database's three files, a writer exclusively from its first look at them
// to its last rename, so that no reader opens files of two versions and no
// two writers change the database at once.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace mivo {

// How long a reader or a writer waits for the lock before it gives up.
constexpr std::chrono::milliseconds DATABASE_LOCK_WAIT{10000};

// A reader's failure text when a writer keeps the lock beyond the wait.
constexpr std::string_view DATABASE_BUSY = "database busy: another program is changing it";
// The failure text when the database file is not there or cannot be opened.
constexpr std::string_view DATABASE_NOT_OPENED = "could not open database";

// The lock while the object lives; one that holds nothing when a reader
// reads without the lock file.
class DatabaseLock {
 public:
  explicit DatabaseLock(std::unique_ptr<FileLock> held) : held_(std::move(held)) {}

 private:
  std::unique_ptr<FileLock> held_;
};

// The lock file is made where it is missing, except beside no database at
// all, where only a writer that makes one makes it: a name typed wrong
// leaves no file behind.

// The shared lock. Where the lock file cannot be had, because it is not
// there and cannot be made (a folder this user may only read, read-only
// media), cannot be opened, or is a link or another special file, the
// reader reads without it: no writer of the package can change the
// database then either. Refused only when a writer holds it for the whole
// wait: Failure::busy, with DATABASE_BUSY.
Result<DatabaseLock> lock_database_for_reading(Files& files, const std::string& base,
                                               std::chrono::milliseconds wait = DATABASE_LOCK_WAIT);

// What a writer does to the database.
enum class Writing {
  changes,  // changes one that is there: beside no database it is refused with DATABASE_NOT_OPENED
  makes,    // makes it, anew or again
};

// The exclusive lock; refused, with a message naming the lock file and the
// kind of the lock's failure (Files::take_lock), when it cannot be had for
// any reason.
Result<DatabaseLock> lock_database_for_writing(Files& files, const std::string& base, Writing writing,
                                               std::chrono::milliseconds wait = DATABASE_LOCK_WAIT);

}  // namespace mivo
