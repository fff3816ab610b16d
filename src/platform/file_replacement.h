// A new version of a file, written under a temporary name beside it and put in its place only once whole.
#pragma once

#include <memory>
#include <string>

#include "platform/files.h"

namespace mivo {

class FileReplacement {
 public:
  // `temporary` is the name the new version is written under, in the
  // target's folder; whatever stands there (a file left by an ended run, a
  // planted link) is removed first and never followed.
  // The new version takes the mode of `mode_model` (by default the target).
  FileReplacement(Files& files, std::string target, std::string temporary, std::string mode_model = {});
  // Written under temporary_name_for(target).
  FileReplacement(Files& files, std::string target);
  // Removes the temporary file unless it was put in place.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Makes the new version readable by nobody whom `limit` (a file of the
  // same data, such as the database) keeps out: the mode model's bits only
  // when it is a regular file of the user's own, at most the limit's, in
  // the limit's group (Files::limit_mode). Without a limit, the model's
  // mode and group are taken as they are.
  void limit_mode_to(std::string limit) { limit_ = std::move(limit); }

  // Creates the temporary file.
  Outcome open();
  // The temporary file, once open() has succeeded.
  File& file() { return *file_; }
  // Forces the written bytes to the disk, closes the file and gives it the
  // mode of the file it will replace (or of the mode model), within the
  // limit when there is one; the first failure.
  Outcome finish();
  // Renames the finished file over the target and forces the folder to the
  // disk; the failure of either. placed() tells whether the target is the
  // new version (the rename worked) or still as it was.
  Outcome put_in_place();
  // The rename alone, for a caller that renames another file in the same
  // folder after it and forces the folder to the disk then, once for both.
  Outcome rename_into_place();
  bool placed() const { return placed_; }

  const std::string& target() const { return target_; }
  const std::string& temporary() const { return temporary_; }

 private:
  Files& files_;
  std::string target_;
  std::string temporary_;
  std::string mode_model_;
  std::string limit_;  // empty: none
  std::unique_ptr<File> file_;
  bool placed_ = false;
};

// "<target>.tmp-<process id>": a temporary name that no other process picks.
std::string temporary_name_for(const std::string& target);

}  // namespace mivo
