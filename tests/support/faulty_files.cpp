// Fault injection for files.
#include "support/faulty_files.h"

#include <utility>

namespace mivo::test {
namespace {

class FaultyFile : public File {
 public:
  FaultyFile(std::unique_ptr<File> real, FaultyFiles& owner, std::string path)
      : real_(std::move(real)), owner_(owner), path_(std::move(path)) {}

  long read(void* buffer, std::size_t count) override {
    return owner_.fails_now(FileOp::read, path_) ? -1 : real_->read(buffer, count);
  }
  bool write(const void* data, std::size_t count) override {
    return !owner_.fails_now(FileOp::write, path_) && real_->write(data, count);
  }
  bool seek(std::uint32_t position) override { return real_->seek(position); }
  std::optional<FileIdentity> identity() override { return real_->identity(); }
  bool sync() override { return !owner_.fails_now(FileOp::sync, path_) && real_->sync(); }
  // Closing a file already closed does nothing, and is not counted.
  bool close() override {
    if (closed_) return true;
    closed_ = true;
    bool fails = owner_.fails_now(FileOp::close, path_);
    return real_->close() && !fails;
  }

 private:
  std::unique_ptr<File> real_;
  FaultyFiles& owner_;
  std::string path_;
  bool closed_ = false;
};

}  // namespace

const char* file_op_name(FileOp op) {
  switch (op) {
    case FileOp::open_read: return "open_read";
    case FileOp::create: return "create";
    case FileOp::remove: return "remove";
    case FileOp::rename: return "rename";
    case FileOp::read: return "read";
    case FileOp::write: return "write";
    case FileOp::sync: return "sync";
    case FileOp::close: return "close";
    case FileOp::copy_mode: return "copy_mode";
    case FileOp::sync_folder: return "sync_folder";
    case FileOp::lock: return "lock";
    case FileOp::move: return "move";
    case FileOp::count: break;
  }
  return "?";
}

bool FaultyFiles::fails_now(FileOp op, const std::string& path) {
  injected_last_ = false;
  if (path.compare(0, prefix_.size(), prefix_) != 0) return false;
  if (ended_) return injected_last_ = true;
  if (end_after_ >= 0 && total_calls_ >= end_after_) {
    ended_ = true;
    throw ProcessEnded{};
  }
  ++total_calls_;
  int n = ++calls_[static_cast<std::size_t>(op)];
  if (op != failing_op_ || n != failing_call_) return false;
  failed_ = true;
  failed_path_ = path;
  return injected_last_ = true;
}

std::string FaultyFiles::failure() const { return injected_last_ ? "injected failure" : real_.failure(); }

std::unique_ptr<File> FaultyFiles::wrap(std::unique_ptr<File> file, const std::string& path) {
  if (file == nullptr) return nullptr;
  return std::make_unique<FaultyFile>(std::move(file), *this, path);
}

std::unique_ptr<File> FaultyFiles::open_read(const std::string& path) {
  return fails_now(FileOp::open_read, path) ? nullptr : wrap(real_.open_read(path), path);
}

std::unique_ptr<File> FaultyFiles::create(const std::string& path) {
  return fails_now(FileOp::create, path) ? nullptr : wrap(real_.create(path), path);
}

std::unique_ptr<File> FaultyFiles::create_new(const std::string& path) {
  return fails_now(FileOp::create, path) ? nullptr : wrap(real_.create_new(path), path);
}

std::unique_ptr<File> FaultyFiles::open_own(const std::string& path) {
  return fails_now(FileOp::open_read, path) ? nullptr : wrap(real_.open_own(path), path);
}

std::unique_ptr<File> FaultyFiles::open_in_place(const std::string& path, const FileStatus& expected) {
  return fails_now(FileOp::create, path) ? nullptr : wrap(real_.open_in_place(path, expected), path);
}

bool FaultyFiles::limit_mode(const std::string& model, const std::string& limit, const std::string& path) {
  return !fails_now(FileOp::copy_mode, path) && real_.limit_mode(model, limit, path);
}

bool FaultyFiles::copy_mode(const std::string& model, const std::string& path) {
  return !fails_now(FileOp::copy_mode, path) && real_.copy_mode(model, path);
}

bool FaultyFiles::sync_folder(const std::string& path) {
  return !fails_now(FileOp::sync_folder, path) && real_.sync_folder(path);
}

std::unique_ptr<FileLock> FaultyFiles::lock(const std::string& path, std::chrono::milliseconds wait) {
  return fails_now(FileOp::lock, path) ? nullptr : real_.lock(path, wait);
}

LockOutcome FaultyFiles::take_lock(const std::string& path, LockMode mode, const std::string& mode_model,
                                   std::chrono::milliseconds wait) {
  if (fails_now(FileOp::lock, path)) return {nullptr, LockRefusal::busy};
  return real_.take_lock(path, mode, mode_model, wait);
}

bool FaultyFiles::move(const std::string& from, const std::string& to) {
  return !fails_now(FileOp::move, from) && real_.move(from, to);
}

bool FaultyFiles::remove(const std::string& path) { return !fails_now(FileOp::remove, path) && real_.remove(path); }

bool FaultyFiles::rename(const std::string& from, const std::string& to) {
  return !fails_now(FileOp::rename, from) && real_.rename(from, to);
}

}  // namespace mivo::test
