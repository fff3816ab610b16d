// Changing a database's files as one, and finding which files are the
// database.
//
// A writer holds the database lock exclusively (db/database_lock.h). It
// writes each new file whole: the records as "<base>.db+", the index as
// "<base>.x+", the tag file as "<base>.tg+.tmp"; syncs them,
// gives each the mode and group of the file it replaces, and syncs the
// folder. Then it renames the tag file to "<base>.tg+": that one rename
// makes the change. From then on the new files are the database wherever
// they stand, and they take their places one after another: .db+ as .db,
// .x+ as .x, and .tg+ as .tg last.
//
// So a reader finds the old database or the new one, whatever moment a
// writer ended at: where "<base>.tg+" stands, it is the tag file, and
// "<base>.db+" and "<base>.x+" stand for .db and .x where they are there;
// where it does not, .db+ and .x+ are the leftovers of a change never made,
// and are not looked at. A new file counts only when it is a regular file,
// and in a shared folder (one with the sticky bit) only when it belongs to
// the user running the program or to the owner of the file it stands for:
// another user there cannot replace the database's files, and cannot make
// a change by putting files at these names either. The next writer first puts a made change in place,
// or removes the leftovers (mend_database). The lock lets these names be
// the same for every writer, so nothing an ended one wrote stays behind.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "db/database_lock.h"
#include "platform/files.h"

namespace mivo {

// The names of the files that are the database now.
struct CurrentFiles {
  std::string database;
  std::string index;
  std::string tags;
};
CurrentFiles current_database_files(Files& files, const std::string& base);

// Puts the files of a change that a writer made but did not put in place
// where they belong, or removes the new files of a change never made, so
// that the database's files are .db, .x and .tg again. Done when they are,
// else the failure, its message saying what failed.
Outcome mend_database(Files& files, const std::string& base, const DatabaseLock& held);

class DatabaseReplacement {
 public:
  enum class Part { database, index, tags };

  // The lock is held exclusively and the database mended.
  DatabaseReplacement(Files& files, const std::string& base, const DatabaseLock& held);
  // Until the change is made, removes the new files.
  ~DatabaseReplacement();
  DatabaseReplacement(const DatabaseReplacement&) = delete;
  DatabaseReplacement& operator=(const DatabaseReplacement&) = delete;

  // Makes the part's new file, empty, with the mode and group of the file it
  // replaces: whatever stands at its name is removed first and never
  // followed. The file to write, or why there is none.
  Result<File*> start(Part part);
  // Syncs and closes the part's new file, and gives it the mode and group of
  // the file it replaces.
  Outcome finish(Part part);
  // The name the part's new file is written under, for messages.
  const std::string& written_name(Part part) const { return parts_[index_of(part)].written; }

  // Makes the change with the parts started and finished, and puts their
  // files in place. Done, or the failure, whose message says what failed
  // and whether the database is as it was or the new one already.
  Outcome make_change();

 private:
  struct Pending {
    std::string written;  // the name written under
    std::string target;   // the name the file takes in the end
    std::unique_ptr<File> file;
    bool started = false;
    bool finished = false;
  };
  static std::size_t index_of(Part part) { return static_cast<std::size_t>(part); }

  Files& files_;
  std::string new_tags_;
  std::array<Pending, 3> parts_;
  bool made_ = false;
};

}  // namespace mivo
