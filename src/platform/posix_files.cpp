// Files through the POSIX calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace mivo {
namespace {

constexpr const char* NOT_REGULAR = "Not a regular file";

// Keeps the system's words for the error of the call that just failed; the
// value the failing call returns.
template <typename T>
T failed(std::string& failure, T result) {
  failure = std::strerror(errno);
  return result;
}

class PosixFile : public File {
 public:
  PosixFile(int fd, std::shared_ptr<std::string> failure) : fd_(fd), failure_(std::move(failure)) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  long read(void* buffer, std::size_t count) override {
    if (fd_ < 0) return -1;
    for (;;) {
      ssize_t n = ::read(fd_, buffer, count);
      if (n < 0 && errno == EINTR) continue;
      return n < 0 ? failed(*failure_, -1L) : static_cast<long>(n);
    }
  }

  bool write(const void* data, std::size_t count) override {
    if (fd_ < 0) return false;
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
      ssize_t n = ::write(fd_, p, count);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return failed(*failure_, false);
      // A write that takes nothing and reports no error would repeat forever.
      if (n == 0) {
        *failure_ = std::strerror(EIO);
        return false;
      }
      p += n;
      count -= static_cast<std::size_t>(n);
    }
    return true;
  }

  bool seek(std::uint32_t position) override {
    if (fd_ < 0) return false;
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) == static_cast<off_t>(-1)) return failed(*failure_, false);
    return true;
  }

  bool sync() override {
    if (fd_ < 0) return false;
    return ::fsync(fd_) == 0 || failed(*failure_, false);
  }

  bool close() override {
    if (fd_ < 0) return true;
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || failed(*failure_, false);
  }

 private:
  int fd_;
  std::shared_ptr<std::string> failure_;
};

}  // namespace

std::size_t read_fully(File& file, void* buffer, std::size_t count) {
  char* into = static_cast<char*>(buffer);
  std::size_t got = 0;
  // A read may return less than asked without being at the end.
  while (got < count) {
    long n = file.read(into + got, count - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

std::unique_ptr<File> PosixFiles::open_read(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failed(*failure_, nullptr);
  return std::make_unique<PosixFile>(fd, failure_);
}

std::unique_ptr<File> PosixFiles::open_regular(const std::string& path) {
  // Looked at before it is opened, so that opening cannot wait on a FIFO or
  // wake a device; and again once open, in case the name changed meanwhile.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return failed(*failure_, nullptr);
  if (S_ISDIR(st.st_mode)) {
    *failure_ = std::strerror(EISDIR);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    *failure_ = NOT_REGULAR;
    return nullptr;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failed(*failure_, nullptr);
  auto file = std::make_unique<PosixFile>(fd, failure_);
  if (::fstat(fd, &st) != 0) return failed(*failure_, nullptr);
  if (!S_ISREG(st.st_mode)) {
    *failure_ = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : NOT_REGULAR;
    return nullptr;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) return failed(*failure_, nullptr);
  return file;
}

std::unique_ptr<File> PosixFiles::create(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return failed(*failure_, nullptr);
  return std::make_unique<PosixFile>(fd, failure_);
}

bool PosixFiles::remove(const std::string& path) {
  return ::unlink(path.c_str()) == 0 || errno == ENOENT || failed(*failure_, false);
}

bool PosixFiles::exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

FileKind PosixFiles::kind(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return FileKind::none;
  if (S_ISREG(st.st_mode)) return FileKind::regular;
  return S_ISDIR(st.st_mode) ? FileKind::directory : FileKind::other;
}

std::unique_ptr<File> PosixFiles::create_new(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return failed(*failure_, nullptr);
  return std::make_unique<PosixFile>(fd, failure_);
}

bool PosixFiles::copy_mode(const std::string& model, const std::string& path) {
  struct stat st;
  if (::stat(model.c_str(), &st) != 0) return errno == ENOENT || failed(*failure_, false);
  // Through a descriptor, so that nothing put at the name meanwhile is changed.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failed(*failure_, false);
  // The group first: changing it may clear the set-group-ID bit, which the
  // mode then puts back where it is allowed. Another group is no error when
  // the system does not allow it.
  bool moded = (::fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0 || errno == EPERM) &&
               ::fchmod(fd, st.st_mode & 07777) == 0;
  if (!moded) failed(*failure_, false);
  ::close(fd);
  return moded;
}

bool PosixFiles::sync_folder(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failed(*failure_, false);
  bool synced = ::fsync(fd) == 0 || failed(*failure_, false);
  ::close(fd);
  return synced;
}

bool PosixFiles::rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 || failed(*failure_, false);
}

}  // namespace mivo
