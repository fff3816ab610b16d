// Files as the program uses them: open, read, write, position, close, remove, rename, and why a call failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace mivo {

class File {
 public:
  virtual ~File() = default;  // closes the file if still open, ignoring errors
  // Reads up to count bytes; the count read, 0 at the end, -1 on an error.
  virtual long read(void* buffer, std::size_t count) = 0;
  // Writes all count bytes; false when they could not all be written.
  virtual bool write(const void* data, std::size_t count) = 0;
  // Positions absolutely; false on an error.
  virtual bool seek(std::uint32_t position) = 0;
  // Forces written data to the disk; false on an error.
  virtual bool sync() = 0;
  // Closes the file; false when the close reported an error. Later calls do nothing.
  virtual bool close() = 0;
};

// What stands at a path.
enum class FileKind { none, regular, directory, other };

// Reads until count bytes have arrived, the file ends or a read fails; the
// number of bytes read.
std::size_t read_fully(File& file, void* buffer, std::size_t count);

class Files {
 public:
  virtual ~Files() = default;
  // nullptr when the file cannot be opened.
  virtual std::unique_ptr<File> open_read(const std::string& path) = 0;
  // Creates the file, or truncates it; nullptr on failure.
  virtual std::unique_ptr<File> create(const std::string& path) = 0;
  // True when the file is gone afterwards (a missing file is no error).
  virtual bool remove(const std::string& path) = 0;
  virtual bool rename(const std::string& from, const std::string& to) = 0;
  // False only when the file is known to be missing; a file that is there but
  // cannot be read counts as there. Files that cannot tell go by open_read.
  virtual bool exists(const std::string& path) { return open_read(path) != nullptr; }

  // Creates a file where nothing stands yet, never through a symbolic link;
  // nullptr when something is at the name or it cannot be made. Files
  // without links or folders build it from exists() and create().
  virtual std::unique_ptr<File> create_new(const std::string& path) {
    return exists(path) ? nullptr : create(path);
  }
  // Gives `path` the permission bits of `model` (and its group, where the
  // system allows); false when they could not be set. A missing model is no
  // error: `path` keeps what it was created with.
  virtual bool copy_mode(const std::string& /*model*/, const std::string& /*path*/) { return true; }
  // Forces the folder that holds `path` to the disk, so that renames within
  // it survive a crash; false on an error.
  virtual bool sync_folder(const std::string& /*path*/) { return true; }

  // What stands at the path itself, a symbolic link counting as `other`;
  // none also when the path cannot be looked at. Files without folders or
  // links answer from exists().
  virtual FileKind kind(const std::string& path) { return exists(path) ? FileKind::regular : FileKind::none; }
  // Opens a regular file for reading, following links, and never waits on a
  // FIFO or a device: nullptr when the file is missing, is something else or
  // cannot be opened. Files that hold regular files only use open_read().
  virtual std::unique_ptr<File> open_regular(const std::string& path) { return open_read(path); }
  // Why the last call that failed, on these files or on a file they opened,
  // did: the system's words ("No such file or directory", "Is a directory"),
  // or "Not a regular file" from open_regular(). Empty when the files cannot
  // tell.
  virtual std::string failure() const { return ""; }
};

// The files of the operating system.
class PosixFiles : public Files {
 public:
  std::unique_ptr<File> open_read(const std::string& path) override;
  std::unique_ptr<File> create(const std::string& path) override;
  bool remove(const std::string& path) override;
  bool rename(const std::string& from, const std::string& to) override;
  bool exists(const std::string& path) override;
  std::unique_ptr<File> create_new(const std::string& path) override;
  bool copy_mode(const std::string& model, const std::string& path) override;
  bool sync_folder(const std::string& path) override;
  FileKind kind(const std::string& path) override;
  std::unique_ptr<File> open_regular(const std::string& path) override;
  std::string failure() const override { return *failure_; }

 private:
  // Shared with every file opened here, which writes its own failures into it.
  std::shared_ptr<std::string> failure_ = std::make_shared<std::string>();
};

}  // namespace mivo
