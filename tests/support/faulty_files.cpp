// Fault injection for files.
#include "support/faulty_files.h"

#include <utility>

namespace mivo::test {
namespace {

// What a failed call gives.
Outcome injected(Failure kind = Failure::failed) { return Outcome::failed({}, kind).with_reason("injected failure"); }

// Each read, write, sync and close first asks the owner, under the path the file was opened with,
// so one count runs over all files of a FaultyFiles. Seek and identity go straight to the real
// file and neither count nor fail. The owner is held by reference and must outlive the files it
// hands out.
class FaultyFile : public File {
 public:
  FaultyFile(std::unique_ptr<File> real, FaultyFiles& owner, std::string path)
      : real_(std::move(real)), owner_(owner), path_(std::move(path)) {}

  Result<std::size_t> read(void* buffer, std::size_t count) override {
    if (owner_.fails_now(FileOp::read, path_)) return injected();
    return real_->read(buffer, count);
  }
  Outcome write(const void* data, std::size_t count) override {
    if (owner_.fails_now(FileOp::write, path_)) return injected();
    return real_->write(data, count);
  }
  Outcome seek(std::uint32_t position) override { return real_->seek(position); }
  std::optional<FileIdentity> identity() override { return real_->identity(); }
  Outcome sync() override {
    if (owner_.fails_now(FileOp::sync, path_)) return injected();
    return real_->sync();
  }
  // Closing a file already closed does nothing, and is not counted.
  Outcome close() override {
    if (closed_) return {};
    // Set before asking the owner, because fails_now can throw ProcessEnded; a close repeated
    // while the stack unwinds then returns at once.
    closed_ = true;
    bool fails = owner_.fails_now(FileOp::close, path_);
    Outcome closed = real_->close();
    return fails ? injected() : closed;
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
    // Not an operation but the size of the counters. Without a default label, a compiler that
    // checks switches can point out an operation that has no name here.
    case FileOp::count: break;
  }
  return "?";
}

bool FaultyFiles::fails_now(FileOp op, const std::string& path) {
  // A plain prefix match: "/t/db.rs" also takes in "/t/db.rs-", and the empty prefix takes in
  // every path. Files outside it are not counted and keep working even after the process has
  // ended.
  if (path.compare(0, prefix_.size(), prefix_) != 0) return false;
  if (ended_) return true;
  // Checked before counting, so the call that throws is not in the total. With end_after_ = 2, two
  // calls pass at totals 0 and 1, and the third finds 2 >= 2 and throws.
  if (end_after_ >= 0 && total_calls_ >= end_after_) {
    ended_ = true;
    throw ProcessEnded{};
  }
  ++total_calls_;
  // Counts run from the start and are not reset by fail(). After three locks, fail(FileOp::lock,
  // 4) hits the next one. Since n starts at 1 and must match exactly, 0 hits nothing and the calls
  // after the chosen one pass again.
  int n = ++calls_[static_cast<std::size_t>(op)];
  if (op != failing_op_ || n != failing_call_) return false;
  failed_ = true;
  failed_path_ = path;
  return true;
}

Opened FaultyFiles::wrap(Opened file, const std::string& path) {
  // An open that really failed goes back unchanged, with its own reason instead of the injected
  // one.
  if (!file) return file;
  return std::make_unique<FaultyFile>(std::move(*file), *this, path);
}

Opened FaultyFiles::open_read(const std::string& path) {
  if (fails_now(FileOp::open_read, path)) return injected();
  return wrap(real_.open_read(path), path);
}

Opened FaultyFiles::create(const std::string& path) {
  if (fails_now(FileOp::create, path)) return injected();
  return wrap(real_.create(path), path);
}

Opened FaultyFiles::create_new(const std::string& path) {
  if (fails_now(FileOp::create, path)) return injected();
  return wrap(real_.create_new(path), path);
}

Opened FaultyFiles::open_own(const std::string& path) {
  if (fails_now(FileOp::open_read, path)) return injected();
  return wrap(real_.open_own(path), path);
}

Opened FaultyFiles::open_in_place(const std::string& path, const FileStatus& expected) {
  if (fails_now(FileOp::create, path)) return injected();
  return wrap(real_.open_in_place(path, expected), path);
}

Outcome FaultyFiles::limit_mode(const std::string& model, const std::string& limit, const std::string& path) {
  if (fails_now(FileOp::copy_mode, path)) return injected();
  return real_.limit_mode(model, limit, path);
}

Outcome FaultyFiles::copy_mode(const std::string& model, const std::string& path) {
  if (fails_now(FileOp::copy_mode, path)) return injected();
  return real_.copy_mode(model, path);
}

Outcome FaultyFiles::sync_folder(const std::string& path) {
  if (fails_now(FileOp::sync_folder, path)) return injected();
  return real_.sync_folder(path);
}

Locked FaultyFiles::lock(const std::string& path, std::chrono::milliseconds wait) {
  // Busy instead of the plain failure, so the caller sees a lock held elsewhere; the answer comes
  // at once, without using up the wait.
  if (fails_now(FileOp::lock, path)) return injected(Failure::busy);
  return real_.lock(path, wait);
}

Locked FaultyFiles::take_lock(const std::string& path, LockMode mode, const std::string& mode_model,
                              std::chrono::milliseconds wait) {
  if (fails_now(FileOp::lock, path)) return injected(Failure::busy);
  return real_.take_lock(path, mode, mode_model, wait);
}

Outcome FaultyFiles::move(const std::string& from, const std::string& to) {
  if (fails_now(FileOp::move, from)) return injected();
  return real_.move(from, to);
}

Outcome FaultyFiles::remove(const std::string& path) {
  if (fails_now(FileOp::remove, path)) return injected();
  return real_.remove(path);
}

Outcome FaultyFiles::rename(const std::string& from, const std::string& to) {
  // Only the old name is matched against the prefix, so a rename from outside onto a chosen path
  // goes uncounted.
  if (fails_now(FileOp::rename, from)) return injected();
  return real_.rename(from, to);
}

}  // namespace mivo::test
