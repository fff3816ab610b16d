// Writing a file's new version beside it and renaming it into place.
#include "platform/file_replacement.h"

#include <unistd.h>

#include <utility>

namespace mivo {

FileReplacement::FileReplacement(Files& files, std::string target, std::string temporary, std::string mode_model)
    : files_(files),
      target_(std::move(target)),
      temporary_(std::move(temporary)),
      mode_model_(mode_model.empty() ? target_ : std::move(mode_model)) {}

FileReplacement::FileReplacement(Files& files, std::string target)
    : FileReplacement(files, target, temporary_name_for(target)) {}

FileReplacement::~FileReplacement() {
  if (file_) file_->close();
  if (file_ && !placed_) files_.remove(temporary_);
}

bool FileReplacement::open() {
  if (!files_.remove(temporary_)) return false;
  file_ = files_.create_new(temporary_);
  return file_ != nullptr;
}

bool FileReplacement::finish() {
  if (!file_) return false;
  bool synced = file_->sync();
  bool closed = file_->close();
  if (!synced || !closed) return false;
  return limit_.empty() ? files_.copy_mode(mode_model_, temporary_)
                        : files_.limit_mode(mode_model_, limit_, temporary_);
}

bool FileReplacement::put_in_place() { return rename_into_place() && files_.sync_folder(target_); }

bool FileReplacement::rename_into_place() {
  if (!file_ || !files_.rename(temporary_, target_)) return false;
  placed_ = true;
  return true;
}

std::string temporary_name_for(const std::string& target) {
  return target + ".tmp-" + std::to_string(::getpid());
}

}  // namespace mivo
