// Files that pass every call on to other Files, except one chosen call that fails, for fault injection.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/files.h"

namespace mivo::test {

enum class FileOp {
  open_read, create, remove, rename, read, write, sync, close, copy_mode, sync_folder, lock, move, count
};

// Thrown by FaultyFiles in place of a file operation to stand for the process
// ending there: what the operations before it did is on the disk, nothing after.
struct ProcessEnded {};

// The name of the operation, for failure messages.
const char* file_op_name(FileOp op);

class FaultyFiles : public Files {
 public:
  explicit FaultyFiles(Files& real) : real_(real) {}

  // Makes the n-th call (from 1) of that operation fail, counted over all
  // files this object opened; a failed call does nothing, except a failed
  // close, which still closes. n = 0 fails nothing.
  void fail(FileOp op, int n) {
    failing_op_ = op;
    failing_call_ = n;
  }
  // Counts and fails only operations on files whose path begins with the prefix.
  void only_for(std::string path_prefix) { prefix_ = std::move(path_prefix); }
  // Lets `calls` operations of any kind happen, then throws ProcessEnded in
  // place of the next one; every call after that, such as one made while the
  // stack unwinds, does nothing and fails. A negative count never ends
  // anything.
  void end_process_after(int calls) { end_after_ = calls; }
  // True once ProcessEnded was thrown.
  bool process_ended() const { return ended_; }
  // How many operations of any kind were made so far.
  int total_calls() const { return total_calls_; }
  // How many calls of the operation were made so far.
  int calls(FileOp op) const { return calls_[static_cast<std::size_t>(op)]; }
  // True once the chosen call has failed.
  bool failed() const { return failed_; }
  // The file the failed call was about (for rename, the old name).
  const std::string& failed_path() const { return failed_path_; }

  // A call that fails gives "injected failure" as its reason.
  Opened open_read(const std::string& path) override;
  Opened create(const std::string& path) override;
  Outcome remove(const std::string& path) override;
  Outcome rename(const std::string& from, const std::string& to) override;
  // Counted and failed as a create.
  Opened create_new(const std::string& path) override;
  Outcome copy_mode(const std::string& model, const std::string& path) override;
  Outcome sync_folder(const std::string& path) override;
  // A failed lock is one not had in time; a failed move leaves both files
  // as they were. For move, the path is the old name.
  Locked lock(const std::string& path, std::chrono::milliseconds wait) override;
  // Counted as a lock; a failed one is held by another process for the whole wait.
  Locked take_lock(const std::string& path, LockMode mode, const std::string& mode_model,
                   std::chrono::milliseconds wait) override;
  Outcome move(const std::string& from, const std::string& to) override;
  // Counted and failed as an open_read.
  Opened open_own(const std::string& path) override;
  // Counted and failed as a create.
  Opened open_in_place(const std::string& path, const FileStatus& expected) override;
  // Counted and failed as a copy_mode.
  Outcome limit_mode(const std::string& model, const std::string& limit, const std::string& path) override;
  // Ask the real files; never fail and are not counted.
  bool exists(const std::string& path) override { return real_.exists(path); }
  FileKind kind(const std::string& path) override { return real_.kind(path); }
  FileStatus status(const std::string& path) override { return real_.status(path); }
  std::string resolved_path(const std::string& path) override { return real_.resolved_path(path); }
  // Passed on, never failed nor counted: what lock() decides is what counts.
  Outcome make_lock_file(const std::string& path, const std::string& model) override {
    return real_.make_lock_file(path, model);
  }
  std::optional<FileIdentity> identity(const std::string& path) override { return real_.identity(path); }
  bool placed_by_another_user(const std::string& path, const std::string& stands_for) override {
    return real_.placed_by_another_user(path, stands_for);
  }

  // Counts a call of the operation on the file; true when this call is to
  // fail. Throws ProcessEnded when the process is to end before it.
  bool fails_now(FileOp op, const std::string& path);

 private:
  Opened wrap(Opened file, const std::string& path);

  Files& real_;
  std::array<int, static_cast<std::size_t>(FileOp::count)> calls_{};
  FileOp failing_op_ = FileOp::count;
  int failing_call_ = 0;
  std::string prefix_;
  int end_after_ = -1;
  bool ended_ = false;
  int total_calls_ = 0;
  bool failed_ = false;
  std::string failed_path_;
};

}  // namespace mivo::test
