// Files as the program uses them: open, read, write, position, close, remove, rename; a call that fails
// says why in the system's words.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/outcome.h"

namespace mivo {

// What tells one version of a file from another: the file itself (its
// device and inode), and its size and the time it was last written, which
// change when it is rewritten in place.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};

// A file's bytes viewed in memory, read-only, without copying them: the
// pages are read from the file as they are first touched. The view stays
// valid while the object lives, whatever becomes of the File it came from.
// A program that shortens the file in place while it is viewed ends the
// run of the one viewing it when a page past the new end is touched; this
// package never shortens a file in place (it renames new files over old).
class FileView {
 public:
  virtual ~FileView() = default;
  virtual std::string_view bytes() const = 0;
};

// Every call that fails gives the system's words for why as its outcome's
// reason ("No space left on device").
class File {
 public:
  virtual ~File() = default;  // closes the file if still open, ignoring errors
  // Reads up to count bytes: the count read, 0 at the end.
  virtual Result<std::size_t> read(void* buffer, std::size_t count) = 0;
  // Writes all count bytes; a failure when they could not all be written.
  virtual Outcome write(const void* data, std::size_t count) = 0;
  // Positions absolutely.
  virtual Outcome seek(std::uint32_t position) = 0;
  // Forces written data to the disk.
  virtual Outcome sync() = 0;
  // Closes the file; a failure when the close reported an error. Later calls do nothing.
  virtual Outcome close() = 0;
  // Which version of which file is open; nothing when the file cannot tell.
  virtual std::optional<FileIdentity> identity() = 0;
  // The whole file as it stands now, viewed in memory; nullptr when it
  // cannot be viewed so (a file opened only for writing, a file that is no
  // file of the system's), and then it is read as usual. The view leaves
  // the position alone.
  virtual std::unique_ptr<FileView> view() { return nullptr; }
};

// A file opened, or why it was not.
using Opened = Result<std::unique_ptr<File>>;

// What stands at a path.
enum class FileKind { none, regular, directory, other };

// What stands at a path, as a writer decides what it may do there.
struct FileStatus {
  FileKind kind = FileKind::none;  // what the path names, links followed
  bool link = false;               // the path itself is a symbolic link
  bool fifo = false;               // kind other: a FIFO
  bool device = false;             // kind other: a character or block device
  bool own = false;                // owned by the user the program runs as
  // The path reaches the file through the system's name for one of the
  // program's open descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N):
  // that descriptor's number, else -1.
  int descriptor = -1;
  // Which file it is; both 0 when the files cannot tell.
  std::uint64_t device_id = 0;
  std::uint64_t inode = 0;

  // True when both name one existing file that the files can tell apart.
  bool same_file(const FileStatus& other) const {
    return kind != FileKind::none && other.kind != FileKind::none && inode != 0 && inode == other.inode &&
           device_id == other.device_id;
  }
};

// An exclusive lock, held while the object lives.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

// A lock held, or why it was not had.
using Locked = Result<std::unique_ptr<FileLock>>;

// Who else may hold a lock while it is held: other shared holders, or no one.
enum class LockMode { shared, exclusive };

// Reads until count bytes have arrived, the file ends or a read fails; the
// number of bytes read.
std::size_t read_fully(File& file, void* buffer, std::size_t count);
// Everything left to read in the file, read in large pieces into room for
// `expected` bytes made at the start; the read's failure when one failed.
Result<std::string> read_whole(File& file, std::size_t expected = 0);
// What is left to read in the file when it is at most `limit` bytes, else
// its first limit + 1 bytes, so that a caller can refuse a file too large
// without reading it whole; the read's failure when one failed.
Result<std::string> read_up_to(File& file, std::size_t limit);
// Writes what is left to read of `from` into `to`; the failure of the read
// or the write that failed.
Outcome copy_to_end(File& from, File& to);

// The system's words for what stands at a path when it is no regular file,
// as the files give them when they refuse to open it ("Is a directory",
// "Not a regular file"); empty for a regular file and for none.
std::string not_regular_reason(FileKind kind);

// Every call that can fail gives its failure with the system's words for
// why as the reason; the calls that only look (exists, kind, status,
// resolved_path, identity) answer what they found.
class Files {
 public:
  virtual ~Files() = default;
  // Fails when the file cannot be opened or is not a regular file (a
  // folder, a FIFO, a device). Opening never waits.
  virtual Opened open_read(const std::string& path) = 0;
  // Creates the file, or truncates it; fails when what stands at the name is
  // not a regular file. Opening never waits.
  virtual Opened create(const std::string& path) = 0;
  // Done when the file is gone afterwards (a missing file is no error).
  virtual Outcome remove(const std::string& path) = 0;
  virtual Outcome rename(const std::string& from, const std::string& to) = 0;
  // Gives the file `from` the name `to`, replacing what stands there (a
  // link is replaced, not followed), and forces the folder to the disk.
  // Where `to` is on another filesystem, `from` is copied beside it (with
  // its own mode and group, as a rename keeps them), forced to the disk and
  // renamed over it, and only then removed. Until the new file is in place,
  // both stay as they were. Files with one filesystem only rename.
  virtual Outcome move(const std::string& from, const std::string& to) { return rename(from, to); }
  // False only when the file is known to be missing; a file that is there but
  // cannot be read counts as there. Files that cannot tell go by open_read.
  virtual bool exists(const std::string& path) { return open_read(path).ok(); }

  // Creates a file where nothing stands yet, never through a symbolic link;
  // fails when something is at the name or it cannot be made. Files
  // without links or folders build it from exists() and create().
  virtual Opened create_new(const std::string& path) {
    if (exists(path)) return Outcome::failed().with_reason("File exists");
    return create(path);
  }
  // Gives `path` the permission bits of `model` (and its group, where the
  // system allows). A missing model is no error: `path` keeps what it was
  // created with.
  virtual Outcome copy_mode(const std::string& model, const std::string& path) = 0;
  // Forces the folder that holds `path` to the disk, so that renames within
  // it survive a crash.
  virtual Outcome sync_folder(const std::string& path) = 0;

  // What stands at the path itself, a symbolic link counting as `other`;
  // none also when the path cannot be looked at (not_regular_reason words
  // it for a caller that refuses it). Files without folders or links
  // answer from exists().
  virtual FileKind kind(const std::string& path) { return exists(path) ? FileKind::regular : FileKind::none; }

  // Takes the exclusive lock on the lock file at `path` (made empty when
  // missing; never a symbolic link or anything but a regular file), waiting
  // at most `wait` while another process holds it; Failure::busy when it
  // was held for the whole wait.
  virtual Locked lock(const std::string& path, std::chrono::milliseconds wait) = 0;

  // What the path names, links followed, and whether it is a link itself.
  // Files without links or owners answer from kind(): everything is the
  // user's own, and no two names are known to be one file.
  virtual FileStatus status(const std::string& path) {
    FileStatus s;
    s.kind = kind(path);
    s.own = true;
    return s;
  }
  // The path with the links of its folders and of its last part followed
  // to what they name; a last part that names nothing stays as named (a
  // link to nothing gives the name it points at). For telling whether two
  // names, one perhaps still missing, are the same place.
  virtual std::string resolved_path(const std::string& path) { return path; }
  // Opens what stands at the path for writing where it is, following links,
  // without replacing it: a device is written in place, a regular file is
  // emptied first and forced to the disk when closed, and a FIFO that no
  // program reads yet is waited on until one opens it (the caller asks for
  // it only for a FIFO the user named). Fails when it cannot be opened, or
  // when what is opened is not the file `expected` (it changed meanwhile).
  virtual Opened open_in_place(const std::string& path, const FileStatus& expected) = 0;
  // Opens for reading a regular file that is the user's own and is not
  // reached through a link; fails for anything else. Files without links or
  // owners go by open_read.
  virtual Opened open_own(const std::string& path) { return open_read(path); }
  // Gives `path` the permission bits of `model` when that is a regular file
  // of the user's own (not a link), else keeps those it was created with;
  // then takes away every group and other bit that `limit` does not have,
  // and gives it the group of `limit` (where the system does not allow that
  // group, no group bits at all). The owner always reads and writes. A
  // missing limit leaves only the owner's bits.
  virtual Outcome limit_mode(const std::string& model, const std::string& limit, const std::string& path) = 0;
  // Makes the lock file at `path` (never through a link) when it is missing,
  // readable and writable by the owner and by those that `model`'s mode
  // lets write it (its group, others), in `model`'s group; a lock file of
  // the user's own that is there already is given those bits. Reading the
  // lock file is all it takes to hold its lock, so nobody who may only read
  // `model` can. Without a model (a missing file), the owner's bits only.
  // On a failure, lock() decides.
  virtual Outcome make_lock_file(const std::string& path, const std::string& model) = 0;
  // Takes the lock on the lock file at `path`, shared or exclusive, waiting
  // at most `wait` while another process holds it in a way that excludes
  // this one. A missing lock file is made, with the permission bits and the
  // group of `mode_model` (where the system allows), so that it lets no more
  // people take the lock than may read the model; a lock file this user owns
  // is given them again. Opening reads only, so a lock file another user
  // made serves as well; it is never a symbolic link or anything but a
  // regular file, and opening never waits. The failures: Failure::busy,
  // another process held the lock in a way that excludes this one for the
  // whole wait; Failure::not_regular, a symbolic link, a folder, a FIFO or a
  // device stands at the lock file's name; Failure::unavailable, the lock
  // file is not there and cannot be made, cannot be opened, or cannot be
  // locked here.
  virtual Locked take_lock(const std::string& path, LockMode mode, const std::string& mode_model,
                           std::chrono::milliseconds wait) = 0;
  // Which version of which file stands at the path, a symbolic link followed;
  // nothing when there is none or the files cannot tell.
  virtual std::optional<FileIdentity> identity(const std::string& path) = 0;
  // True when the file at `path` may have been put there by a user who may
  // not replace `stands_for`: it stands in a folder with the sticky bit
  // (a shared folder, where each user may replace only their own files) and
  // belongs neither to this user nor to the owner of `stands_for`.
  virtual bool placed_by_another_user(const std::string& path, const std::string& stands_for) = 0;
};

// The files of the operating system.
class PosixFiles : public Files {
 public:
  Opened open_read(const std::string& path) override;
  Opened create(const std::string& path) override;
  Outcome remove(const std::string& path) override;
  Outcome rename(const std::string& from, const std::string& to) override;
  Outcome move(const std::string& from, const std::string& to) override;
  bool exists(const std::string& path) override;
  Opened create_new(const std::string& path) override;
  Outcome copy_mode(const std::string& model, const std::string& path) override;
  Outcome sync_folder(const std::string& path) override;
  FileKind kind(const std::string& path) override;
  Locked lock(const std::string& path, std::chrono::milliseconds wait) override;
  FileStatus status(const std::string& path) override;
  std::string resolved_path(const std::string& path) override;
  Opened open_in_place(const std::string& path, const FileStatus& expected) override;
  Opened open_own(const std::string& path) override;
  Outcome limit_mode(const std::string& model, const std::string& limit, const std::string& path) override;
  Outcome make_lock_file(const std::string& path, const std::string& model) override;
  Locked take_lock(const std::string& path, LockMode mode, const std::string& mode_model,
                   std::chrono::milliseconds wait) override;
  std::optional<FileIdentity> identity(const std::string& path) override;
  bool placed_by_another_user(const std::string& path, const std::string& stands_for) override;
};

}  // namespace mivo
