// Files as the program uses them: open, read, write, position, close, remove, rename.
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

// Reads until count bytes have arrived, the file ends or a read fails; the
// number of bytes read.
std::size_t read_fully(File& file, void* buffer, std::size_t count);

class Files {
 public:
  virtual ~Files() = default;
  // nullptr when the file cannot be opened or is not a regular file (a
  // folder, a FIFO, a device). Opening never waits.
  virtual std::unique_ptr<File> open_read(const std::string& path) = 0;
  // Creates the file, or truncates it; nullptr on failure and when what
  // stands at the name is not a regular file. Opening never waits.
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
};

}  // namespace mivo
