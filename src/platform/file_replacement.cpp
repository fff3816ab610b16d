// Writing a file's new version beside it and renaming it into place.
#include "platform/file_replacement.h"

#include <unistd.h>

#include <utility>

namespace mivo {

// The fallback reads target_, not the moved-from parameter; this works because target_ is declared
// before mode_model_ and so is initialised first.
FileReplacement::FileReplacement(Files& files, std::string target, std::string temporary, std::string mode_model)
    : files_(files),
      target_(std::move(target)),
      temporary_(std::move(temporary)),
      mode_model_(mode_model.empty() ? target_ : std::move(mode_model)) {}

FileReplacement::FileReplacement(Files& files, std::string target)
    : FileReplacement(files, target, temporary_name_for(target)) {}

FileReplacement::~FileReplacement() {
  if (file_) file_->close();
  // file_ is set only once open() has created the file, so a failed open() removes nothing here.
  if (file_ && !placed_) files_.remove(temporary_);
}

Outcome FileReplacement::open() {
  // create_new fails when something is at the name, so a leftover must go first.
  if (Outcome removed = files_.remove(temporary_); !removed) return removed;
  Opened made = files_.create_new(temporary_);
  if (!made) return made.outcome();
  file_ = std::move(*made);
  return {};
}

Outcome FileReplacement::finish() {
  if (!file_) return Outcome::failed().with_reason("Not open");
  Outcome synced = file_->sync();
  // Closes even when the sync failed; the sync's failure is then the one returned.
  Outcome closed = file_->close();
  if (!synced) return synced;
  if (!closed) return closed;
  return limit_.empty() ? files_.copy_mode(mode_model_, temporary_)
                        : files_.limit_mode(mode_model_, limit_, temporary_);
}

Outcome FileReplacement::put_in_place() {
  if (Outcome renamed = rename_into_place(); !renamed) return renamed;
  // A failure here comes after the rename, so placed() is already true.
  return files_.sync_folder(target_);
}

Outcome FileReplacement::rename_into_place() {
  if (!file_) return Outcome::failed().with_reason("Not open");
  if (Outcome renamed = files_.rename(temporary_, target_); !renamed) return renamed;
  placed_ = true;
  return {};
}

std::string temporary_name_for(const std::string& target) {
  // Target "a/b" in process 412 gives "a/b.tmp-412", in the same folder.
  return target + ".tmp-" + std::to_string(::getpid());
}

}  // namespace mivo
