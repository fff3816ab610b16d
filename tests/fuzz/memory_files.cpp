// In-memory files for the fuzz harnesses.
#include "memory_files.h"

#include <algorithm>
#include <cstring>

namespace mivo::fuzz {
namespace {

// Keeps whole files as shared strings in a map by path, and hands out handles that read or write
// those strings directly. Replacing, removing or renaming a file changes only the map, so a handle
// that is already open keeps its string alive and goes on working on it. What a handle writes
// shows in get at once, with no sync or close needed. Locks are granted without keeping anyone
// out, and the calls about modes and folders succeed without effect.
Outcome not_open() { return Outcome::failed().with_reason("Bad file descriptor"); }
Outcome missing() { return Outcome::failed().with_reason("No such file or directory"); }

// A handle has its own position and either reads or writes, never both. Once closed it refuses
// everything but another close.
class MemoryFile : public File {
 public:
  MemoryFile(std::shared_ptr<std::string> bytes, bool writable) : bytes_(std::move(bytes)), writable_(writable) {}

  Result<std::size_t> read(void* buffer, std::size_t count) override {
    if (closed_ || writable_) return not_open();
    // The position is tested first because the unsigned subtraction would wrap beyond the end.
    // With 10 bytes, position 8 and count 5 this gives 2; at the end it gives 0, which is no
    // error.
    std::size_t n = position_ < bytes_->size() ? std::min(count, bytes_->size() - position_) : 0;
    std::memcpy(buffer, bytes_->data() + position_, n);
    position_ += n;
    return n;
  }
  Outcome write(const void* data, std::size_t count) override {
    if (closed_ || !writable_) return not_open();
    // A seek may go past the end. The gap is filled with zero bytes, as POSIX files do, and
    // replace would throw for a position beyond the size.
    if (bytes_->size() < position_) bytes_->resize(position_, '\0');
    // Only bytes that exist are replaced, and the rest is appended: with 10 bytes, position 8 and
    // count 5, two bytes give way to five and the file ends at 13.
    bytes_->replace(position_, std::min(count, bytes_->size() - position_), static_cast<const char*>(data), count);
    position_ += count;
    return {};
  }
  Outcome seek(std::uint32_t position) override {
    if (closed_) return not_open();
    position_ = position;
    return {};
  }
  Outcome sync() override { return closed_ ? not_open() : Outcome(); }
  Outcome close() override {
    closed_ = true;
    return {};
  }
  std::optional<FileIdentity> identity() override { return std::nullopt; }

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

Opened MemoryFiles::open_read(const std::string& path) {
  auto it = files_.find(path);
  if (it == files_.end()) return missing();
  return std::make_unique<MemoryFile>(it->second, false);
}

Opened MemoryFiles::create(const std::string& path) {
  auto bytes = std::make_shared<std::string>();
  files_[path] = bytes;
  return std::make_unique<MemoryFile>(bytes, true);
}

Outcome MemoryFiles::remove(const std::string& path) {
  files_.erase(path);
  return {};
}

Outcome MemoryFiles::rename(const std::string& from, const std::string& to) {
  auto it = files_.find(from);
  if (it == files_.end()) return missing();
  // Taken before the erase, which makes the iterator invalid. Storing after the erase also keeps a
  // file that is renamed to its own name.
  std::shared_ptr<std::string> bytes = it->second;
  files_.erase(it);
  files_[to] = bytes;
  return {};
}

Outcome MemoryFiles::copy_mode(const std::string& /*model*/, const std::string& /*path*/) { return {}; }

Outcome MemoryFiles::sync_folder(const std::string& /*path*/) { return {}; }

Outcome MemoryFiles::limit_mode(const std::string& /*model*/, const std::string& /*limit*/,
                                const std::string& /*path*/) {
  return {};
}

Outcome MemoryFiles::make_lock_file(const std::string& /*path*/, const std::string& /*model*/) { return {}; }

Locked MemoryFiles::lock(const std::string& /*path*/, std::chrono::milliseconds /*wait*/) {
  return std::make_unique<FileLock>();
}

Locked MemoryFiles::take_lock(const std::string& /*path*/, LockMode /*mode*/, const std::string& /*mode_model*/,
                              std::chrono::milliseconds /*wait*/) {
  return std::make_unique<FileLock>();
}

bool MemoryFiles::placed_by_another_user(const std::string& /*path*/, const std::string& /*stands_for*/) {
  return false;
}

Opened MemoryFiles::open_in_place(const std::string& /*path*/, const FileStatus& /*expected*/) {
  return Outcome::failed().with_reason("Not a regular file");
}

std::optional<FileIdentity> MemoryFiles::identity(const std::string& /*path*/) { return std::nullopt; }

}  // namespace mivo::fuzz
