// Files kept in memory, so that a fuzz harness runs the real file code without touching the disk.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/files.h"

namespace mivo::fuzz {

class MemoryFiles : public Files {
 public:
  // Puts a whole file in place, replacing one of that name.
  void put(const std::string& path, std::string bytes);
  // The bytes of a file, or nothing when there is none.
  std::optional<std::string> get(const std::string& path) const;

  Opened open_read(const std::string& path) override;
  Opened create(const std::string& path) override;
  Outcome remove(const std::string& path) override;
  Outcome rename(const std::string& from, const std::string& to) override;
  // Files in memory have no modes, no folder to force to a disk and no
  // other process to share them with: setting a mode and forcing a folder
  // do nothing, a lock excludes nothing and needs no lock file, and nobody
  // else put a file here.
  Outcome copy_mode(const std::string& model, const std::string& path) override;
  Outcome sync_folder(const std::string& path) override;
  Outcome limit_mode(const std::string& model, const std::string& limit, const std::string& path) override;
  Outcome make_lock_file(const std::string& path, const std::string& model) override;
  Locked lock(const std::string& path, std::chrono::milliseconds wait) override;
  Locked take_lock(const std::string& path, LockMode mode, const std::string& mode_model,
                   std::chrono::milliseconds wait) override;
  bool placed_by_another_user(const std::string& path, const std::string& stands_for) override;
  // Nothing to open in place: there are no devices or FIFOs here.
  Opened open_in_place(const std::string& path, const FileStatus& expected) override;
  // No file tells its version.
  std::optional<FileIdentity> identity(const std::string& path) override;

 private:
  // A file's bytes are shared with the handles open on it, as on a disk.
  std::map<std::string, std::shared_ptr<std::string>> files_;
};

}  // namespace mivo::fuzz
