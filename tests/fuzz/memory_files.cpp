// In-memory files for the fuzz harnesses.
#include "memory_files.h"

#include <algorithm>
#include <cstring>

namespace mivo::fuzz {
namespace {

// Keeps each path's bytes in a shared string held both by the map and by the handles opened on it.
// A handle works one way: open_read gives one that only reads, create one that only writes, each
// with its own position. Since put and create give the path a fresh string, a handle opened
// earlier goes on using the old bytes, as does one whose file is removed.
class MemoryFile : public File {
 public:
  MemoryFile(std::shared_ptr<std::string> bytes, bool writable) : bytes_(std::move(bytes)), writable_(writable) {}

  long read(void* buffer, std::size_t count) override {
    if (closed_ || writable_) return -1;
    // At or past the end n is 0, which tells the caller the file has ended; -1 is kept for errors.
    std::size_t n = position_ < bytes_->size() ? std::min(count, bytes_->size() - position_) : 0;
    std::memcpy(buffer, bytes_->data() + position_, n);
    position_ += n;
    return static_cast<long>(n);
  }
  bool write(const void* data, std::size_t count) override {
    if (closed_ || !writable_) return false;
    if (bytes_->size() < position_) bytes_->resize(position_, '\0');
    // Overwrites what overlaps and appends the rest: 5 bytes at position 8 of a 10-byte file
    // replace 2 and leave 13.
    bytes_->replace(position_, std::min(count, bytes_->size() - position_), static_cast<const char*>(data), count);
    position_ += count;
    return true;
  }
  bool seek(std::uint32_t position) override {
    if (closed_) return false;
    position_ = position;
    return true;
  }
  bool sync() override { return !closed_; }
  bool close() override {
    closed_ = true;
    return true;
  }

 private:
  std::shared_ptr<std::string> bytes_;
  bool writable_;
  std::size_t position_ = 0;
  bool closed_ = false;
};

}  // namespace

void MemoryFiles::put(const std::string& path, std::string bytes) {
  files_[path] = std::make_shared<std::string>(std::move(bytes));
}

std::optional<std::string> MemoryFiles::get(const std::string& path) const {
  auto it = files_.find(path);
  if (it == files_.end()) return std::nullopt;
  return *it->second;
}

std::unique_ptr<File> MemoryFiles::open_read(const std::string& path) {
  auto it = files_.find(path);
  if (it == files_.end()) return nullptr;
  return std::make_unique<MemoryFile>(it->second, false);
}

std::unique_ptr<File> MemoryFiles::create(const std::string& path) {
  auto bytes = std::make_shared<std::string>();
  files_[path] = bytes;
  return std::make_unique<MemoryFile>(bytes, true);
}

bool MemoryFiles::remove(const std::string& path) {
  files_.erase(path);
  return true;
}

bool MemoryFiles::rename(const std::string& from, const std::string& to) {
  auto it = files_.find(from);
  if (it == files_.end()) return false;
  // Holding the bytes here keeps them alive across the erase, which comes first so that renaming a
  // file to its own name keeps it.
  std::shared_ptr<std::string> bytes = it->second;
  files_.erase(it);
  files_[to] = bytes;
  return true;
}

}  // namespace mivo::fuzz
