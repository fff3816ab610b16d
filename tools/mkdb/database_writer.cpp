// Temporary files beside the targets, written in full, then renamed.
#include "mkdb/database_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "mkdb/database_image.h"

namespace mivo::mkdb {
namespace {

// One file under its temporary name; removed again unless it was renamed.
class PendingFile {
 public:
  explicit PendingFile(std::string target)
      : target_(std::move(target)), temporary_(target_ + ".tmp-" + std::to_string(getpid())) {}
  ~PendingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_ && created_) ::unlink(temporary_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  const std::string& target() const { return target_; }

  bool open() {
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    created_ = fd_ >= 0;
    return fail_unless(created_, "cannot create " + temporary_);
  }
  bool write(const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
      ssize_t n = ::write(fd_, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return fail_unless(false, "cannot write " + temporary_);
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    return true;
  }
  // Flushes the bytes to the disk and closes the file.
  bool finish() {
    bool synced = ::fsync(fd_) == 0;
    int fd = fd_;
    fd_ = -1;
    bool closed = ::close(fd) == 0;
    return fail_unless(synced && closed, "cannot write " + temporary_);
  }
  bool rename() {
    renamed_ = ::rename(temporary_.c_str(), target_.c_str()) == 0;
    return fail_unless(renamed_, "cannot rename " + temporary_ + " to " + target_);
  }
  const std::string& error() const { return error_; }

 private:
  bool fail_unless(bool ok, const std::string& what) {
    if (!ok && error_.empty()) error_ = what + ": " + std::strerror(errno);
    return ok;
  }

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool created_ = false;
  bool renamed_ = false;
  std::string error_;
};

// A name that exists as something other than a plain file cannot be replaced.
std::string check_target(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return path + " exists and is not a plain file";
  return "";
}

bool write_records(PendingFile& f, const std::string& header, std::span<const CsvRow> records) {
  if (!f.write(header)) return false;
  for (const CsvRow& values : records) {
    if (!f.write(record_block(values))) return false;
  }
  return true;
}

bool write_index(PendingFile& f, std::size_t records) {
  std::string bytes;
  bytes.reserve(records * INDEX_ENTRY_BYTES);
  for (std::size_t n = 1; n <= records; ++n) bytes += index_entry(static_cast<std::uint16_t>(n));
  return f.write(bytes);
}

}  // namespace

std::string write_database(const std::string& base, const std::string& header, std::span<const CsvRow> records,
                           const std::string& tags) {
  std::array<PendingFile, 3> files{PendingFile(base + ".db"), PendingFile(base + ".x"), PendingFile(base + ".tg")};
  for (const PendingFile& f : files) {
    std::string problem = check_target(f.target());
    if (!problem.empty()) return problem;
  }
  bool written = files[0].open() && write_records(files[0], header, records) && files[0].finish() &&
                 files[1].open() && write_index(files[1], records.size()) && files[1].finish() && files[2].open() &&
                 files[2].write(tags) && files[2].finish();
  for (std::size_t i = 0; written && i < files.size(); ++i) written = files[i].rename();
  if (written) return "";
  for (const PendingFile& f : files) {
    if (!f.error().empty()) return f.error();
  }
  return "cannot write the database";
}

}  // namespace mivo::mkdb
