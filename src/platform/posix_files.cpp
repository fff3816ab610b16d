// Files through the POSIX calls.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/files.h"

namespace mivo {
namespace {

constexpr const char* NOT_REGULAR = "Not a regular file";
constexpr const char* IS_LINK = "A symbolic link";
constexpr const char* NOT_OWN = "Owned by another user";
constexpr const char* CHANGED = "Changed while it was opened";
// How many links in a row resolved_path follows, as the system does.
constexpr int LINKS_FOLLOWED = 40;

// The failure of the call that just failed, with the system's words for its error.
Outcome system_failure(int error = errno, Failure kind = Failure::failed) {
  return Outcome::failed({}, kind).with_reason(std::string(std::strerror(error)));
}

// A failure the platform words itself.
Outcome refused_as(std::string_view reason, Failure kind = Failure::failed) {
  return Outcome::failed({}, kind).with_reason(reason);
}

FileIdentity identity_of(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::uint64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// A file mapped read-only; unmapped when the view goes.
class PosixFileView : public FileView {
 public:
  PosixFileView(const char* start, std::size_t size) : start_(start), size_(size) {}
  ~PosixFileView() override {
    if (size_ > 0) ::munmap(const_cast<char*>(start_), size_);
  }
  PosixFileView(const PosixFileView&) = delete;
  PosixFileView& operator=(const PosixFileView&) = delete;
  std::string_view bytes() const override { return {start_, size_}; }

 private:
  const char* start_;
  std::size_t size_;
};

class PosixFile : public File {
 public:
  // sync_on_close: close() forces the written bytes to the disk first.
  explicit PosixFile(int fd, bool sync_on_close = false) : fd_(fd), sync_on_close_(sync_on_close) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  Result<std::size_t> read(void* buffer, std::size_t count) override {
    if (fd_ < 0) return system_failure(EBADF);
    for (;;) {
      ssize_t n = ::read(fd_, buffer, count);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return system_failure();
      return static_cast<std::size_t>(n);
    }
  }

  Outcome write(const void* data, std::size_t count) override {
    if (fd_ < 0) return system_failure(EBADF);
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
      ssize_t n = ::write(fd_, p, count);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return system_failure();
      // A write that takes nothing and reports no error would repeat forever.
      if (n == 0) return system_failure(EIO);
      p += n;
      count -= static_cast<std::size_t>(n);
    }
    return {};
  }

  Outcome seek(std::uint32_t position) override {
    if (fd_ < 0) return system_failure(EBADF);
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) == static_cast<off_t>(-1)) return system_failure();
    return {};
  }

  Outcome sync() override {
    if (fd_ < 0) return system_failure(EBADF);
    if (::fsync(fd_) != 0) return system_failure();
    return {};
  }

  Outcome close() override {
    if (fd_ < 0) return {};
    int fd = fd_;
    fd_ = -1;
    Outcome synced = !sync_on_close_ || ::fsync(fd) == 0 ? Outcome() : system_failure();
    if (::close(fd) != 0 && synced) return system_failure();
    return synced;
  }

  std::optional<FileIdentity> identity() override {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
    return identity_of(st);
  }

  std::unique_ptr<FileView> view() override {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<std::uintmax_t>(st.st_size) > SIZE_MAX) {
      return nullptr;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    // An empty file cannot be mapped, and needs no mapping.
    if (size == 0) return std::make_unique<PosixFileView>(nullptr, 0);
    void* start = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd_, 0);
    if (start == MAP_FAILED) return nullptr;
    return std::make_unique<PosixFileView>(static_cast<const char*>(start), size);
  }

 private:
  int fd_;
  bool sync_on_close_;
};

}  // namespace

std::size_t read_fully(File& file, void* buffer, std::size_t count) {
  char* into = static_cast<char*>(buffer);
  std::size_t got = 0;
  // A read may return less than asked without being at the end.
  while (got < count) {
    Result<std::size_t> n = file.read(into + got, count - got);
    if (!n || *n == 0) break;
    got += *n;
  }
  return got;
}

Result<std::string> read_whole(File& file, std::size_t expected) {
  constexpr std::size_t PIECE = 64 * 1024;
  std::string bytes;
  bytes.reserve(expected + PIECE);
  for (;;) {
    std::size_t had = bytes.size();
    bytes.resize(had + PIECE);
    Result<std::size_t> n = file.read(bytes.data() + had, PIECE);
    if (!n) return n.outcome();
    bytes.resize(had + *n);
    if (*n == 0) return bytes;
  }
}

Result<std::string> read_up_to(File& file, std::size_t limit) {
  std::string bytes(limit + 1, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    Result<std::size_t> n = file.read(bytes.data() + got, bytes.size() - got);
    if (!n) return n.outcome();
    if (*n == 0) break;
    got += *n;
  }
  bytes.resize(got);
  return bytes;
}

Outcome copy_to_end(File& from, File& to) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    Result<std::size_t> n = from.read(buffer.data(), buffer.size());
    if (!n) return n.outcome();
    if (*n == 0) return {};
    if (Outcome written = to.write(buffer.data(), *n); !written) return written;
  }
}

namespace {

// Opens without waiting (a FIFO or a device could hold open() or the first
// read for good) and keeps the descriptor only for a regular file (with
// own_only, one of the user's own), which then reads and writes normally;
// otherwise the failure.
Result<int> open_regular_descriptor(const std::string& path, int flags, bool own_only = false) {
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0 && errno == ELOOP && (flags & O_NOFOLLOW) != 0) return refused_as(IS_LINK, Failure::not_regular);
  if (fd < 0) return system_failure();
  struct stat st;
  Outcome refused;
  if (::fstat(fd, &st) != 0) {
    refused = system_failure();
  } else if (!S_ISREG(st.st_mode)) {
    refused = Outcome::failed({}, Failure::not_regular)
                  .with_reason(not_regular_reason(S_ISDIR(st.st_mode) ? FileKind::directory : FileKind::other));
  } else if (own_only && st.st_uid != ::geteuid()) {
    refused = refused_as(NOT_OWN);
  } else {
    int status_flags = ::fcntl(fd, F_GETFL);
    if (status_flags >= 0 && ::fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK) == 0) return fd;
    refused = system_failure();
  }
  ::close(fd);
  return refused;
}

// The lock of a lock file, given up when its descriptor is closed.
class PosixFileLock : public FileLock {
 public:
  explicit PosixFileLock(int fd) : fd_(fd) {}
  ~PosixFileLock() override { ::close(fd_); }
  PosixFileLock(const PosixFileLock&) = delete;
  PosixFileLock& operator=(const PosixFileLock&) = delete;

 private:
  int fd_;
};

// Gives the open lock file the group and the permission bits (read and
// write only) of the model. Where the group cannot be the model's, the
// group has no permission at all, so that no group that may not read the
// model may take the lock. A change the system refuses leaves the bits as
// they were.
void follow_model(int fd, const struct stat& st, const struct stat& model) {
  mode_t bits = model.st_mode & 0666;
  if (st.st_gid != model.st_gid && ::fchown(fd, static_cast<uid_t>(-1), model.st_gid) != 0) bits &= 0606;
  if ((st.st_mode & 07777) != bits) ::fchmod(fd, bits);
}

// How often a lock held elsewhere is tried again.
constexpr std::chrono::milliseconds LOCK_RETRY{10};

// A regular file opened with these flags, or why not.
Opened open_regular(const std::string& path, int flags) {
  Result<int> fd = open_regular_descriptor(path, flags);
  if (!fd) return fd.outcome();
  return std::make_unique<PosixFile>(*fd);
}

}  // namespace

std::string not_regular_reason(FileKind kind) {
  switch (kind) {
    case FileKind::directory:
      return std::strerror(EISDIR);
    case FileKind::other:
      return NOT_REGULAR;
    case FileKind::none:
    case FileKind::regular:
      break;
  }
  return {};
}

Opened PosixFiles::open_read(const std::string& path) { return open_regular(path, O_RDONLY); }

Opened PosixFiles::create(const std::string& path) { return open_regular(path, O_WRONLY | O_CREAT | O_TRUNC); }

Outcome PosixFiles::remove(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return {};
  return system_failure();
}

bool PosixFiles::exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

FileKind PosixFiles::kind(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return FileKind::none;
  if (S_ISREG(st.st_mode)) return FileKind::regular;
  if (S_ISDIR(st.st_mode)) return FileKind::directory;
  return FileKind::other;
}

Opened PosixFiles::create_new(const std::string& path) {
  return open_regular(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
}

Outcome PosixFiles::copy_mode(const std::string& model, const std::string& path) {
  struct stat st;
  if (::stat(model.c_str(), &st) != 0) return errno == ENOENT ? Outcome() : system_failure();
  // Through a descriptor, so that nothing put at the name meanwhile is changed.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return system_failure();
  // The group first: changing it may clear the set-group-ID bit, which the
  // mode then puts back where it is allowed. Another group is no error when
  // the system does not allow it.
  bool moded = (::fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0 || errno == EPERM) &&
               ::fchmod(fd, st.st_mode & 07777) == 0;
  Outcome outcome = moded ? Outcome() : system_failure();
  ::close(fd);
  return outcome;
}

Outcome PosixFiles::sync_folder(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return system_failure();
  Outcome synced = ::fsync(fd) == 0 ? Outcome() : system_failure();
  ::close(fd);
  return synced;
}

Locked PosixFiles::lock(const std::string& path, std::chrono::milliseconds wait) {
  // Reading is enough for the lock, so a lock file made by another user
  // serves as well.
  Result<int> opened = open_regular_descriptor(path, O_RDONLY | O_CREAT | O_NOFOLLOW);
  if (!opened) return opened.outcome();
  const int fd = *opened;
  auto deadline = std::chrono::steady_clock::now() + wait;
  Outcome refused;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return std::make_unique<PosixFileLock>(fd);
    if (errno != EWOULDBLOCK && errno != EINTR) {
      refused = system_failure(errno, Failure::unavailable);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      refused = system_failure(EWOULDBLOCK, Failure::busy);
      break;
    }
    std::this_thread::sleep_for(LOCK_RETRY);
  }
  ::close(fd);
  return refused;
}

Locked PosixFiles::take_lock(const std::string& path, LockMode mode, const std::string& mode_model,
                             std::chrono::milliseconds wait) {
  constexpr int OPEN_FLAGS = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  struct stat model;
  const bool have_model = ::stat(mode_model.c_str(), &model) == 0;
  int fd = ::open(path.c_str(), OPEN_FLAGS);
  if (fd < 0 && errno == ENOENT) {
    // Made with no more permission than the model has from the start; the
    // umask may take more away.
    fd = ::open(path.c_str(), OPEN_FLAGS | O_CREAT | O_EXCL, have_model ? (model.st_mode & 0666) : 0666);
    // Another process made it meanwhile.
    if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), OPEN_FLAGS);
  }
  if (fd < 0) {
    if (errno == ELOOP) return refused_as(NOT_REGULAR, Failure::not_regular);
    return system_failure(errno, Failure::unavailable);
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    Outcome refused = system_failure(errno, Failure::unavailable);
    ::close(fd);
    return refused;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Outcome::failed({}, Failure::not_regular)
        .with_reason(not_regular_reason(S_ISDIR(st.st_mode) ? FileKind::directory : FileKind::other));
  }
  if (have_model && st.st_uid == ::geteuid()) follow_model(fd, st, model);
  const int operation = (mode == LockMode::shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd, operation) == 0) return std::make_unique<PosixFileLock>(fd);
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return system_failure(EWOULDBLOCK, Failure::busy);
    }
    std::this_thread::sleep_for(LOCK_RETRY);
  }
  // A filesystem that cannot lock.
  Outcome refused = system_failure(errno, Failure::unavailable);
  ::close(fd);
  return refused;
}

std::optional<FileIdentity> PosixFiles::identity(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return identity_of(st);
}

bool PosixFiles::placed_by_another_user(const std::string& path, const std::string& stands_for) {
  struct stat file, folder, other;
  std::string::size_type slash = path.rfind('/');
  const std::string folder_name = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (::lstat(path.c_str(), &file) != 0 || ::stat(folder_name.c_str(), &folder) != 0) return false;
  if ((folder.st_mode & S_ISVTX) == 0 || file.st_uid == ::geteuid()) return false;
  return ::stat(stands_for.c_str(), &other) != 0 || other.st_uid != file.st_uid;
}

Outcome PosixFiles::rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return {};
  return system_failure();
}

Outcome PosixFiles::move(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return sync_folder(to);
  if (errno != EXDEV) return system_failure();
  Opened in = open_read(from);
  if (!in) return in.outcome();
  FileReplacement copy(*this, to, temporary_name_for(to), from);
  if (Outcome opened = copy.open(); !opened) return opened;
  if (Outcome copied = copy_to_end(**in, copy.file()); !copied) return copied;
  Outcome placed = copy.finish();
  if (placed) placed = copy.put_in_place();
  if (!copy.placed()) return placed;
  if (Outcome removed = remove(from); !removed) return removed;
  return placed;
}

namespace {

// The descriptor a path names when it is one of the system's names for an
// open descriptor of this process ("/dev/fd/3", "/proc/self/fd/3",
// "/proc/<pid>/fd/3"); -1 for any other path.
int descriptor_named(const std::string& path) {
  const std::string own_process = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (const std::string& folder : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                    std::string("/proc/thread-self/fd/"), own_process}) {
    if (path.compare(0, folder.size(), folder) != 0) continue;
    const std::string number = path.substr(folder.size());
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(number);
  }
  return -1;
}

// The descriptor that the path or a link on its way to the file names; -1
// when none does.
int descriptor_reached(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < LINKS_FOLLOWED; ++hops) {
    if (int fd = descriptor_named(p); fd >= 0) return fd;
    char target[PATH_MAX];
    ssize_t n = ::readlink(p.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) return -1;
    const std::string named(target, static_cast<std::size_t>(n));
    if (named.front() == '/') {
      p = named;
    } else {
      const std::string::size_type slash = p.rfind('/');
      p = (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + named;
    }
  }
  return -1;
}

}  // namespace

FileStatus PosixFiles::status(const std::string& path) {
  FileStatus s;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return s;
  s.link = S_ISLNK(st.st_mode);
  if (s.link) s.descriptor = descriptor_reached(path);
  // A link to nothing is a link, and names nothing.
  if (s.link && ::stat(path.c_str(), &st) != 0) return s;
  s.kind = S_ISREG(st.st_mode) ? FileKind::regular : S_ISDIR(st.st_mode) ? FileKind::directory : FileKind::other;
  s.fifo = S_ISFIFO(st.st_mode);
  s.device = S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode);
  s.own = st.st_uid == ::geteuid();
  s.device_id = static_cast<std::uint64_t>(st.st_dev);
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  return s;
}

namespace {

// The folder part of a path ("." for none) and its last part.
std::pair<std::string, std::string> split_path(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

std::string PosixFiles::resolved_path(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < LINKS_FOLLOWED; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char target[PATH_MAX];
    ssize_t n = ::readlink(p.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) break;
    std::string named(target, static_cast<std::size_t>(n));
    p = named.front() == '/' ? named : split_path(p).first + "/" + named;
  }
  auto [folder, name] = split_path(p);
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) return p;
  std::string resolved = real;
  std::free(real);
  return (resolved == "/" ? std::string() : resolved) + "/" + name;
}

Opened PosixFiles::open_in_place(const std::string& path, const FileStatus& expected) {
  const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(path.c_str(), flags | O_NONBLOCK);
  // A FIFO that no program reads yet: the user named it, so the report
  // waits for its reader, as the shell's ">" does.
  if (fd < 0 && errno == ENXIO && expected.fifo) fd = ::open(path.c_str(), flags);
  if (fd < 0) return system_failure();
  struct stat st;
  Outcome opened = ::fstat(fd, &st) == 0 ? Outcome() : system_failure();
  if (opened && (static_cast<std::uint64_t>(st.st_dev) != expected.device_id ||
                 static_cast<std::uint64_t>(st.st_ino) != expected.inode)) {
    opened = refused_as(CHANGED);
  }
  // Emptied only now that it is known to be the file looked at.
  if (opened && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) opened = system_failure();
  if (opened) {
    int status_flags = ::fcntl(fd, F_GETFL);
    if (status_flags < 0 || ::fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK) != 0) opened = system_failure();
  }
  if (!opened) {
    ::close(fd);
    return opened;
  }
  return std::make_unique<PosixFile>(fd, S_ISREG(st.st_mode));
}

Opened PosixFiles::open_own(const std::string& path) {
  Result<int> fd = open_regular_descriptor(path, O_RDONLY | O_NOFOLLOW, true);
  if (!fd) return fd.outcome();
  return std::make_unique<PosixFile>(*fd);
}

Outcome PosixFiles::limit_mode(const std::string& model, const std::string& limit, const std::string& path) {
  // Through a descriptor, so that nothing put at the name meanwhile is changed.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return system_failure();
  struct stat made;
  struct stat st;
  Outcome set = ::fstat(fd, &made) == 0 ? Outcome() : system_failure();
  mode_t mode = made.st_mode & 0777;
  // A link, a special file or another user's file planted at the model's
  // name gives nothing.
  if (::lstat(model.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) mode = st.st_mode & 0777;
  bool grouped = false;
  gid_t group = 0;
  if (::stat(limit.c_str(), &st) == 0) {
    mode &= 0700 | (st.st_mode & 0077);
    grouped = true;
    group = st.st_gid;
  } else {
    mode &= 0700;
  }
  mode |= 0600;
  if (set && grouped && made.st_gid != group && ::fchown(fd, static_cast<uid_t>(-1), group) != 0) {
    // The group bits would be for a group that may not read the limit.
    if (errno == EPERM) mode &= ~static_cast<mode_t>(0070);
    else set = system_failure();
  }
  if (set && ::fchmod(fd, mode) != 0) set = system_failure();
  ::close(fd);
  return set;
}

Outcome PosixFiles::make_lock_file(const std::string& path, const std::string& model) {
  mode_t mode = 0600;
  bool grouped = false;
  gid_t group = 0;
  struct stat st;
  if (::lstat(model.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    if ((st.st_mode & S_IWGRP) != 0) mode |= 0060;
    if ((st.st_mode & S_IWOTH) != 0) mode |= 0006;
    grouped = true;
    group = st.st_gid;
  }
  // Made for the owner alone, and opened to the others only once it has
  // their group.
  int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return system_failure();
  Outcome set = ::fstat(fd, &st) == 0 ? Outcome() : system_failure();
  // Another user's lock file stays as that user made it.
  if (set && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
    // The group bits would be for a group that may not write the model.
    if (grouped && st.st_gid != group && ::fchown(fd, static_cast<uid_t>(-1), group) != 0) {
      mode &= ~static_cast<mode_t>(0070);
    }
    if ((st.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0) set = system_failure();
  }
  ::close(fd);
  return set;
}

}  // namespace mivo
