// The new files of a change, the one rename that makes it, and mending what an ended writer left.
#include "db/database_replacement.h"

#include "db/database_files.h"
#include "db/failure_reason.h"
#include "text/safe_text.h"

namespace mivo {
namespace {

std::string cannot_rename(const Outcome& failure, const std::string& from, const std::string& to) {
  return "cannot rename " + safe_text(from) + " to " + safe_text(to) + because(failure);
}

constexpr const char* AS_IT_WAS = "; the database is as it was";
constexpr const char* MADE_ALL_THE_SAME =
    "; the change is made all the same, and the next run of mivo_mkdb or mivo_select puts its files in place";

// True when a writer of the package may have made the new file that stands
// for `old`: a regular file, and not one that a user who may not replace
// `old` put in a shared folder.
bool made_by_a_writer(Files& files, const std::string& made, const std::string& old) {
  return files.kind(made) == FileKind::regular && !files.placed_by_another_user(made, old);
}

}  // namespace

CurrentFiles current_database_files(Files& files, const std::string& base) {
  const DatabaseFiles names = database_files(base);
  if (!made_by_a_writer(files, names.new_tags, names.tags)) return {names.database, names.index, names.tags};
  const auto where = [&](const std::string& made, const std::string& old) {
    return made_by_a_writer(files, made, old) ? made : old;
  };
  return {where(names.new_database, names.database), where(names.new_index, names.index), names.new_tags};
}

Outcome mend_database(Files& files, const std::string& base, const DatabaseLock& /*held*/) {
  const DatabaseFiles names = database_files(base);
  const std::array<std::pair<const std::string*, const std::string*>, 2> moves{
      {{&names.new_database, &names.database}, {&names.new_index, &names.index}}};
  if (made_by_a_writer(files, names.new_tags, names.tags)) {
    // A change was made: its files take their places, the tag file last.
    for (const auto& [made, old] : moves) {
      if (!made_by_a_writer(files, *made, *old)) continue;
      if (Outcome renamed = files.rename(*made, *old); !renamed) {
        return Outcome::failed(cannot_rename(renamed, *made, *old));
      }
    }
    if (Outcome renamed = files.rename(names.new_tags, names.tags); !renamed) {
      return Outcome::failed(cannot_rename(renamed, names.new_tags, names.tags));
    }
    Outcome synced = files.sync_folder(names.tags);
    if (!synced) return Outcome::failed("cannot sync the folder of " + safe_text(names.tags) + because(synced));
    return {};
  }
  // Never made: what stands at the new files' names goes, a link, a FIFO or
  // another user's file too (removed, never followed).
  for (const std::string* made : {&names.tags_written, &names.new_tags, &names.new_database, &names.new_index}) {
    if (files.kind(*made) == FileKind::none) continue;
    if (Outcome removed = files.remove(*made); !removed) {
      return Outcome::failed("cannot remove " + safe_text(*made) + ", left by an earlier run" + because(removed));
    }
  }
  return {};
}

DatabaseReplacement::DatabaseReplacement(Files& files, const std::string& base, const DatabaseLock& /*held*/)
    : files_(files) {
  const DatabaseFiles names = database_files(base);
  new_tags_ = names.new_tags;
  parts_[index_of(Part::database)].written = names.new_database;
  parts_[index_of(Part::database)].target = names.database;
  parts_[index_of(Part::index)].written = names.new_index;
  parts_[index_of(Part::index)].target = names.index;
  parts_[index_of(Part::tags)].written = names.tags_written;
  parts_[index_of(Part::tags)].target = names.tags;
}

DatabaseReplacement::~DatabaseReplacement() {
  if (made_) return;
  for (Pending& p : parts_) {
    if (p.file) p.file->close();
    if (p.started) files_.remove(p.written);
  }
}

Result<File*> DatabaseReplacement::start(Part part) {
  Pending& p = parts_[index_of(part)];
  p.started = true;
  if (Outcome removed = files_.remove(p.written); !removed) return removed;
  Opened made = files_.create_new(p.written);
  if (!made) return made.outcome();
  // Never readable by more people than the file it replaces, not even
  // while it is written.
  if (Outcome moded = files_.copy_mode(p.target, p.written); !moded) {
    (*made)->close();
    return moded;
  }
  p.file = std::move(*made);
  return p.file.get();
}

Outcome DatabaseReplacement::finish(Part part) {
  Pending& p = parts_[index_of(part)];
  if (!p.file) return Outcome::failed().with_reason("Not open");
  Outcome synced = p.file->sync();
  Outcome closed = p.file->close();
  p.file.reset();
  Outcome finished = !synced ? synced : !closed ? closed : files_.copy_mode(p.target, p.written);
  p.finished = finished.ok();
  return finished;
}

Outcome DatabaseReplacement::make_change() {
  Pending& tags = parts_[index_of(Part::tags)];
  for (const Pending& p : parts_) {
    if (p.started && !p.finished) return Outcome::failed(safe_text(p.written) + " is not written whole" + AS_IT_WAS);
  }
  if (!tags.finished) return Outcome::failed("no new tag file" + std::string(AS_IT_WAS));
  // The new files' names are on the disk before the rename that makes them the database.
  if (Outcome synced = files_.sync_folder(new_tags_); !synced) {
    return Outcome::failed("cannot sync the folder of " + safe_text(new_tags_) + because(synced) + AS_IT_WAS);
  }
  if (Outcome renamed = files_.rename(tags.written, new_tags_); !renamed) {
    return Outcome::failed(cannot_rename(renamed, tags.written, new_tags_) + AS_IT_WAS);
  }
  made_ = true;
  Outcome synced = files_.sync_folder(new_tags_);
  for (Part part : {Part::database, Part::index}) {
    const Pending& p = parts_[index_of(part)];
    if (!p.started) continue;
    if (Outcome renamed = files_.rename(p.written, p.target); !renamed) {
      return Outcome::failed(cannot_rename(renamed, p.written, p.target) + MADE_ALL_THE_SAME);
    }
  }
  if (Outcome renamed = files_.rename(new_tags_, tags.target); !renamed) {
    return Outcome::failed(cannot_rename(renamed, new_tags_, tags.target) + MADE_ALL_THE_SAME);
  }
  if (Outcome synced_again = files_.sync_folder(tags.target); !synced_again) synced = synced_again;
  if (!synced) {
    return Outcome::failed("the new files are in place, but their folder could not be synced to the disk" +
                           because(synced));
  }
  return {};
}

}  // namespace mivo
