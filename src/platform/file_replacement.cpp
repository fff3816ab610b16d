// Writing a file's new version beside it and renaming it into place.
#include "platform/file_replacement.h"

#include <unistd.h>

#include <utility>

namespace mivo {

FileReplacement::FileReplacement(Files& files, std::string target, std::string temporary)
    : files_(files), target_(std::move(target)), temporary_(std::move(temporary)) {}

FileReplacement::~FileReplacement() {
  if (file_) file_->close();
  if (created_ && !placed_) files_.remove(temporary_);
}

bool FileReplacement::open() {
  if (!files_.remove(temporary_)) return false;
  file_ = files_.create_new(temporary_);
  created_ = file_ != nullptr;
  return created_;
}

bool FileReplacement::finish() {
  if (!file_) return false;
  bool synced = file_->sync();
  bool closed = file_->close();
  return synced && closed && files_.copy_mode(target_, temporary_);
}

bool FileReplacement::put_in_place() {
  if (!created_ || !files_.rename(temporary_, target_)) return false;
  placed_ = true;
  return files_.sync_folder(target_);
}

std::string temporary_name_for(const std::string& target) {
  return target + ".tmp-" + std::to_string(::getpid());
}

}  // namespace mivo
