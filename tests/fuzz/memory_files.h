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

  std::unique_ptr<File> open_read(const std::string& path) override;
  std::unique_ptr<File> create(const std::string& path) override;
  bool remove(const std::string& path) override;
  bool rename(const std::string& from, const std::string& to) override;

 private:
  // A file's bytes are shared with the handles open on it, as on a disk.
  std::map<std::string, std::shared_ptr<std::string>> files_;
};

}  // namespace mivo::fuzz
