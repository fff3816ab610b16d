// Tests for line reading, buffered writing and the POSIX files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <iterator>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/buffered_writer.h"
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "platform/line_reader.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::read_file;
using test::FolderElsewhere;
using test::TempDir;
using test::write_file;

// Tests LineReader, BufferedWriter and PosixFiles, on real files in a temporary folder and on
// small File classes that never end, fail on cue or record their writes. lines_of puts the bytes
// in a file, collects lines until next refuses, and asks once more to see that the end lasts. It
// also checks that the outcome is a failure exactly when a line was too long. Tests where a call
// could wait on a FIFO or a lock bound the wait by a helper thread, an alarm or a time limit, so
// that waiting shows as a failure.
std::vector<std::string> lines_of(const std::string& bytes, LineRules rules = {}, bool* too_long = nullptr) {
  TempDir dir;
  write_file(dir.file("f"), bytes);
  PosixFiles files;
  Opened file = files.open_read(dir.file("f"));
  LineReader reader(**file, rules);
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  EXPECT_FALSE(reader.next(line)) << "the end stays the end";
  const bool line_too_long = reader.outcome().failure() == Failure::invalid;
  if (too_long != nullptr) *too_long = line_too_long;
  EXPECT_EQ(!reader.outcome(), line_too_long);
  return lines;
}

TEST(LineReader, SplitsAtLineFeedsKeepingCarriageReturns) {
  EXPECT_EQ(lines_of("a\nb\r\n\nc\n"), (std::vector<std::string>{"a", "b\r", "", "c"}));
}

TEST(LineReader, DropsALastLineWithoutLineEnd) {
  EXPECT_EQ(lines_of("a\nb"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(lines_of(""), (std::vector<std::string>{}));
}

TEST(LineReader, ReadsLinesLongerThanItsBufferWhole) {
  std::string long_line(5000, 'x');
  long_line[1024] = '\x01';  // a byte 1 in the middle is no line start
  EXPECT_EQ(lines_of(long_line + "\nend\n"), (std::vector<std::string>{long_line, "end"}));
}

TEST(LineReader, ReturnsALastLineWithoutLineEndWhenAsked) {
  const LineRules keep{.unended_last_line = true};
  EXPECT_EQ(lines_of("a\nb", keep), (std::vector<std::string>{"a", "b"}));
  // The line feed ends the line "a" and starts no empty one after it.
  EXPECT_EQ(lines_of("a\n", keep), (std::vector<std::string>{"a"}));
  EXPECT_EQ(lines_of("a\nb\r", keep), (std::vector<std::string>{"a", "b\r"}));
  EXPECT_EQ(lines_of(std::string(3000, 'y'), keep), (std::vector<std::string>{std::string(3000, 'y')}));
  EXPECT_EQ(lines_of("", keep), (std::vector<std::string>{}));
}

// The limit counts the bytes before the line feed, a carriage return included: 3000 bytes and a CR
// make 3001 and are too many for a limit of 3000. Lines before the long one are still handed out.
// With limit 0 the two empty lines pass and "x" ends the reading.
TEST(LineReader, ALineLongerThanTheLimitEndsTheReadingAsAnError) {
  struct Case {
    const char* what;
    std::string bytes;
    LineRules rules;
    std::vector<std::string> lines;
    bool too_long;
  };
  const std::string at_limit(3000, 'x');
  const Case cases[] = {
      {"at the limit", at_limit + "\nb\n", {.max_length = 3000}, {at_limit, "b"}, false},
      {"one over", "a\n" + at_limit + "x\nb\n", {.max_length = 3000}, {"a"}, true},
      {"the CR counts", at_limit + "\r\n", {.max_length = 3000}, {}, true},
      {"over without line end", "a\n" + at_limit + "x", {.max_length = 3000, .unended_last_line = true}, {"a"}, true},
      {"at the limit without line end", at_limit, {.max_length = 3000, .unended_last_line = true}, {at_limit}, false},
      {"empty lines with limit 0", "\n\nx\n", {.max_length = 0}, {"", ""}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool too_long = false;
    EXPECT_EQ(lines_of(c.bytes, c.rules, &too_long), c.lines);
    EXPECT_EQ(too_long, c.too_long);
  }
}

// A file of endless bytes without a line end, counting what is read of it.
class EndlessFile : public File {
 public:
  // Never returns 0, so a reader that looks only for a line end or the end of the file would go on
  // for ever.
  Result<std::size_t> read(void* buffer, std::size_t count) override {
    std::memset(buffer, 'z', count);
    bytes_read += count;
    return count;
  }
  Outcome write(const void*, std::size_t) override { return Outcome::failed(); }
  Outcome seek(std::uint32_t) override { return Outcome::failed(); }
  Outcome sync() override { return Outcome::failed(); }
  Outcome close() override { return {}; }
  std::optional<FileIdentity> identity() override { return std::nullopt; }
  std::size_t bytes_read = 0;
};

TEST(LineReader, StopsReadingAtTheLimitInsteadOfTakingTheMemory) {
  EndlessFile file;
  LineReader reader(file, {.max_length = 100000});
  std::string line;
  EXPECT_FALSE(reader.next(line));
  EXPECT_EQ(reader.outcome().failure(), Failure::invalid);
  EXPECT_FALSE(reader.outcome());
  // The part already read of the long line is not handed to the caller.
  EXPECT_TRUE(line.empty());
  // The reader may notice the excess only after the read that crosses the limit, so one read of up
  // to 1024 bytes is allowed on top.
  EXPECT_LE(file.bytes_read, 100000u + 1024u);
}

// A file whose reads give these pieces and then fail.
class FailingFile : public EndlessFile {
 public:
  explicit FailingFile(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {}
  // Each call gives one piece, and the call after the last piece fails instead of returning 0. A
  // piece must fit the count asked for, since the rest of a longer one is not kept for the next
  // call.
  Result<std::size_t> read(void* buffer, std::size_t count) override {
    if (next_ == pieces_.size()) return Outcome::failed().with_reason("Input/output error");
    const std::string& piece = pieces_[next_++];
    std::memcpy(buffer, piece.data(), std::min(count, piece.size()));
    return std::min(count, piece.size());
  }

 private:
  std::vector<std::string> pieces_;
  std::size_t next_ = 0;
};

// The reads give "a", a line feed and "b", then "c", then the failure. "bc" is dropped even though
// an unended last line is asked for, because a failed read does not show that the file ends there.
TEST(LineReader, AReadErrorEndsTheReadingWithoutThePartLineRead) {
  FailingFile file({"a\nb", "c"});
  LineReader reader(file, {.unended_last_line = true});
  std::string line;
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "a");
  EXPECT_FALSE(reader.next(line));
  EXPECT_EQ(line, "");
  EXPECT_FALSE(reader.outcome());
  // A caller can tell a read that failed from a line that was too long.
  EXPECT_NE(reader.outcome().failure(), Failure::invalid);
  EXPECT_EQ(reader.outcome().reason(), "Input/output error") << "the read's own reason";
}

TEST(BufferedWriter, WritesEverythingThroughTheBuffer) {
  TempDir dir;
  PosixFiles files;
  Opened file = files.create(dir.file("out"));
  BufferedWriter writer(**file);
  std::string expected;
  // The pieces come to 70 + 720 + 1800 = 2590 bytes, so the text runs over two buffers of 1024 and
  // leaves 542 bytes for the flush.
  for (int i = 0; i < 300; ++i) {
    std::string piece = "line " + std::to_string(i) + "\n";
    writer.write(piece);
    expected += piece;
  }
  EXPECT_TRUE(writer.flush());
  EXPECT_TRUE((*file)->close());
  EXPECT_EQ(read_file(dir.file("out")), expected);
}

// A file that keeps what is written to it and the size of every write; the
// write numbered fail_at (from 0) and every later one fail.
class RecordingFile : public File {
 public:
  // With the default no write fails, as the count of writes does not get that far.
  explicit RecordingFile(std::size_t fail_at = SIZE_MAX) : fail_at_(fail_at) {}
  Result<std::size_t> read(void*, std::size_t) override { return Outcome::failed(); }
  Outcome write(const void* data, std::size_t count) override {
    if (writes.size() >= fail_at_) {
      // A refused write is recorded with size 0, so a test can see whether the writer tried again
      // after the failure.
      writes.push_back(0);
      return Outcome::failed().with_reason("No space left on device");
    }
    writes.push_back(count);
    bytes.append(static_cast<const char*>(data), count);
    return {};
  }
  Outcome seek(std::uint32_t) override { return Outcome::failed(); }
  Outcome sync() override { return {}; }
  Outcome close() override { return {}; }
  std::optional<FileIdentity> identity() override { return std::nullopt; }

  std::vector<std::size_t> writes;
  std::string bytes;

 private:
  std::size_t fail_at_;
};

// 1000 + 1 + 23 bytes fill the buffer of 1024 exactly, and nothing is written yet. The next 3000
// bytes push that buffer out, fill two more of 1024, and leave 3000 - 2048 = 952 for the flush.
TEST(BufferedWriter, WritesWholeBuffersOnlyWhenMoreComesAndTheRestAtTheFlush) {
  RecordingFile file;
  BufferedWriter writer(file);
  const std::string a(1000, 'a'), c(23, 'c'), d(3000, 'd');
  writer.write(a);
  writer.put('b');
  writer.write(c);
  EXPECT_TRUE(file.writes.empty()) << "a full buffer waits for the next byte";
  writer.write(d);
  EXPECT_EQ(file.writes, (std::vector<std::size_t>{1024, 1024, 1024}));
  // An empty write must neither push out the waiting bytes nor add a write of size 0.
  writer.write("");
  EXPECT_TRUE(writer.flush());
  EXPECT_EQ(file.writes, (std::vector<std::size_t>{1024, 1024, 1024, 952}));
  EXPECT_EQ(file.bytes, a + "b" + c + d);
  EXPECT_TRUE(writer.flush());
  EXPECT_EQ(file.writes.size(), 4u) << "an empty buffer is not written";
}

// Short writes and fills are copied as pieces of a fixed size, which may
// reach past what they write: every size at every fill of a small buffer,
// across its end, keeps exactly the bytes written, in order.
TEST(BufferedWriter, WritesAndFillsOfEverySizeKeepExactlyTheirBytesAtAnyPointOfTheBuffer) {
  constexpr std::size_t BUFFER = 48;
  std::string source;
  for (int i = 0; i < 80; ++i) source += static_cast<char>('A' + i % 26);
  // Starts at an empty buffer and ends at one that is exactly full, where the next byte has to
  // push it out first.
  for (std::size_t before = 0; before <= BUFFER; ++before) {
    for (std::size_t n = 0; n <= 2 * BUFFER; ++n) {
      for (bool fill : {false, true}) {
        // A new file and writer for each case, so that the buffer holds exactly the bytes of
        // before when the piece arrives.
        RecordingFile file;
        BufferedWriter writer(file, BUFFER);
        writer.write(std::string_view(source).substr(0, before));
        // The source has 80 bytes, so written pieces stop growing there, while fills go on to 96,
        // twice the buffer.
        const std::string piece = fill ? std::string(n, '.') : source.substr(0, std::min(n, source.size()));
        if (fill) {
          writer.fill('.', n);
        } else {
          writer.write(piece);
        }
        // The bar must land right behind the piece. It shows a writer that counted the bytes of a
        // fixed-size copy instead of the bytes asked for.
        writer.write("|");
        ASSERT_TRUE(writer.flush());
        ASSERT_EQ(file.bytes, source.substr(0, before) + piece + "|")
            << before << " then " << n << (fill ? " filled" : "");
        for (std::size_t size : file.writes) ASSERT_LE(size, BUFFER);
      }
    }
  }
}

TEST(BufferedWriter, AFailedWriteIsRememberedAndLaterBytesAreDropped) {
  // Write 0 succeeds and write 1 fails. The 2048 bytes of x cause only write 0, as the second 1024
  // stay in the full buffer, so the outcome is still good. The first y pushes that buffer out and
  // meets the failure.
  RecordingFile file(1);
  BufferedWriter writer(file);
  writer.write(std::string(2048, 'x'));
  EXPECT_TRUE(writer.outcome());
  writer.write(std::string(2000, 'y'));
  EXPECT_FALSE(writer.outcome());
  writer.write("z");
  Outcome flushed = writer.flush();
  EXPECT_FALSE(flushed);
  EXPECT_EQ(flushed.reason(), "No space left on device") << "the failed write's reason";
  // The second 1024 bytes of x were accepted by the writer before the failure and are lost with
  // it, so only the outcome after a flush tells whether everything arrived.
  EXPECT_EQ(file.bytes, std::string(1024, 'x'));
  // After the failure nothing more is handed to the file.
  EXPECT_EQ(file.writes, (std::vector<std::size_t>{1024, 0}));
}

TEST(PosixFiles, RemoveOfAMissingFileIsNoErrorAndRenameReplaces) {
  TempDir dir;
  PosixFiles files;
  EXPECT_TRUE(files.remove(dir.file("missing")));
  write_file(dir.file("a"), "A");
  write_file(dir.file("b"), "B");
  EXPECT_TRUE(files.rename(dir.file("a"), dir.file("b")));
  EXPECT_EQ(read_file(dir.file("b")), "A");
  // The first rename took the name away, so there is nothing left to rename.
  EXPECT_FALSE(files.rename(dir.file("a"), dir.file("c")));
  EXPECT_FALSE(files.open_read(dir.file("a")));
}

// Opens the other end of a FIFO after a while unless the test is done
// before, so that an open that waits for it ends and shows as a failure
// instead of hanging the test.
class OtherEnd {
 public:
  OtherEnd(std::string path, int flags)
      : thread_([this, path, flags] {
          std::unique_lock<std::mutex> lock(mutex_);
          // The condition is checked under the lock before waiting, so a test that is done before
          // this thread gets here is not missed.
          if (done_changed_.wait_for(lock, std::chrono::seconds(1), [this] { return done_; })) return;
          // Without O_NONBLOCK this open could itself wait for the FIFO's other end, and the join
          // in the destructor would hang.
          fd_ = ::open(path.c_str(), flags | O_NONBLOCK);
        }) {}
  ~OtherEnd() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_changed_.notify_all();
    // The thread sets fd_, so it must have ended before fd_ is read below.
    thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_changed_;
  bool done_ = false;
  int fd_ = -1;
  // Members are made in the order of their declaration, and the thread uses the others as soon as
  // it starts, so it must stay the last.
  std::thread thread_;
};

TEST(PosixFiles, OpensOnlyRegularFilesAndNeverWaitsForAFifo) {
  TempDir dir;
  std::string fifo = dir.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0700), 0);
  PosixFiles files;
  auto start = std::chrono::steady_clock::now();
  {
    // An open for reading waits for a writer and one for writing waits for a reader, so the helper
    // takes the opposite end in each block.
    OtherEnd writer(fifo, O_WRONLY);
    EXPECT_FALSE(files.open_read(fifo));
  }
  {
    OtherEnd reader(fifo, O_RDONLY);
    EXPECT_FALSE(files.create(fifo));
  }
  // The helper comes only after a full second, so an open that waited for it would overrun this
  // limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << "an open waited";
  for (const std::string& path : {dir.file("folder"), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(files.open_read(path));
    EXPECT_FALSE(files.create(path));
    EXPECT_FALSE(files.create_new(path));
  }
  // A FIFO with a reader waiting on it is refused for writing too.
  int reading = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reading, 0);
  // With a reader present an open for writing succeeds even with O_NONBLOCK, so the refusal must
  // come from looking at what was opened.
  EXPECT_FALSE(files.create(fifo));
  ::close(reading);
}

TEST(PosixFiles, ALockKeepsOtherProcessesWaitingForABoundedTime) {
  using std::chrono::milliseconds;
  TempDir dir;
  PosixFiles files;
  std::string path = dir.file("db.lock");
  // The child writes to this pipe only after it has tried the lock, so the parent does not start
  // its clock before the lock is held.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t other = ::fork();
  ASSERT_GE(other, 0);
  // The child leaves through _exit, so it neither runs the destructor that belongs to the parent's
  // temporary folder nor goes on with the other tests.
  if (other == 0) {
    // Another process holds the lock for 300 ms.
    Locked held = files.lock(path, milliseconds(0));
    char got = held ? 'y' : 'n';
    ssize_t told = ::write(ready[1], &got, 1);
    ::usleep(300000);
    ::_exit(held && told == 1 ? 0 : 1);
  }
  char got = 0;
  ASSERT_EQ(::read(ready[0], &got, 1), 1);
  ASSERT_EQ(got, 'y');
  auto start = std::chrono::steady_clock::now();
  // The wait of 100 ms ends well within the 300 ms of the other process, so this attempt runs out
  // of time.
  Locked refused = files.lock(path, milliseconds(100));
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.failure(), Failure::busy);
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(100));
  std::unique_ptr<FileLock> lock = files.lock(path, milliseconds(3000)).value_or(nullptr);
  EXPECT_NE(lock, nullptr);
  // Less than 300 ms, because the child's sleep may begin a little before the parent reads its
  // clock.
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(250)) << "had only once the other let go";
  int status = 0;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // A second holder in this process is kept out as well, until the first lets go.
  EXPECT_FALSE(files.lock(path, milliseconds(0)));
  // Until here the lock is held by this object, and letting go of it frees the path for the next
  // attempt.
  lock.reset();
  EXPECT_TRUE(files.lock(path, milliseconds(0)));
}

TEST(PosixFiles, ALockFileIsNeverALinkNorASpecialFile) {
  TempDir dir;
  PosixFiles files;
  // The link's target does not exist, so an open that followed the link and could make a file
  // would leave one there.
  ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file("link.lock").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.file("fifo.lock").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(dir.file("folder.lock").c_str(), 0700), 0);
  auto start = std::chrono::steady_clock::now();
  for (const char* name : {"link.lock", "fifo.lock", "folder.lock"}) {
    EXPECT_FALSE(files.lock(dir.file(name), std::chrono::milliseconds(0))) << name;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_FALSE(test::file_exists(dir.file("elsewhere"))) << "nothing made through the link";
}

TEST(PosixFiles, MoveRenamesOverTheTargetWithoutRemovingItFirst) {
  TempDir dir;
  PosixFiles files;
  write_file(dir.file("report"), "new");
  write_file(dir.file("kept"), "old");
  // The target is a link to kept, so writing through it would change kept, while a rename replaces
  // the link itself.
  ASSERT_EQ(::symlink(dir.file("kept").c_str(), dir.file("target").c_str()), 0);
  EXPECT_TRUE(files.move(dir.file("report"), dir.file("target")));
  EXPECT_EQ(read_file(dir.file("target")), "new");
  EXPECT_EQ(read_file(dir.file("kept")), "old") << "the link was replaced, not followed";
  EXPECT_FALSE(test::file_exists(dir.file("report")));
  // A move that fails leaves the target as it was.
  EXPECT_FALSE(files.move(dir.file("report"), dir.file("target")));
  EXPECT_EQ(read_file(dir.file("target")), "new");
}

TEST(PosixFiles, MoveToAnotherFilesystemCopiesThenRemoves) {
  FolderElsewhere elsewhere;
  // A rename cannot cross filesystems, so the copying is reached only with a target on a second
  // one.
  if (elsewhere.path().empty()) GTEST_SKIP() << "no second filesystem at /dev/shm";
  TempDir dir;
  PosixFiles files;
  std::string report = dir.file("report");
  std::string target = elsewhere.path() + "/june.rpt";
  std::string bytes(200000, 'r');
  write_file(report, bytes);
  ASSERT_EQ(::chmod(report.c_str(), 0600), 0);
  write_file(target, "old");
  // The modes differ, 0600 for the report and 0644 for the old target, so the mode found
  // afterwards tells which of the two was kept.
  ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
  ASSERT_TRUE(files.move(report, target));
  EXPECT_EQ(read_file(target), bytes);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u) << "the moved file's own mode, as a rename keeps it";
  EXPECT_FALSE(test::file_exists(report));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere.path()), {}), 1) << "no copy left beside";

  // A copy that cannot be made (a folder stands at its name) leaves both
  // as they were.
  write_file(report, "newer");
  // The copy is first made under this name beside the target, so the old target is still whole
  // when making the copy fails.
  ASSERT_TRUE(std::filesystem::create_directory(temporary_name_for(target)));
  EXPECT_FALSE(files.move(report, target));
  EXPECT_EQ(read_file(report), "newer");
  EXPECT_EQ(read_file(target), bytes);
}

TEST(PosixFiles, SeekAndReadAt32BitPositions) {
  TempDir dir;
  write_file(dir.file("f"), std::string(2048, 'a') + "xyz");
  PosixFiles files;
  std::unique_ptr<File> file = files.open_read(dir.file("f")).value_or(nullptr);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->seek(2048));
  char buffer[8] = {};
  // The fallback of 99 keeps a failed read apart from the end of the file, which is 0.
  EXPECT_EQ(file->read(buffer, sizeof buffer).value_or(99), 3u);
  EXPECT_EQ(std::string(buffer, 3), "xyz");
  EXPECT_EQ(file->read(buffer, sizeof buffer).value_or(99), 0u);
}

TEST(PosixFiles, KindLooksAtThePathItself) {
  TempDir dir;
  write_file(dir.file("file"), "x");
  std::filesystem::create_directory(dir.file("folder"));
  std::filesystem::create_symlink(dir.file("file"), dir.file("link"));
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  PosixFiles files;
  EXPECT_EQ(files.kind(dir.file("file")), FileKind::regular);
  EXPECT_EQ(files.kind(dir.file("folder")), FileKind::directory);
  EXPECT_EQ(not_regular_reason(files.kind(dir.file("folder"))), "Is a directory");
  // kind does not follow links: a link to a regular file is "other" here, whereas status gives the
  // kind of the target.
  EXPECT_EQ(files.kind(dir.file("link")), FileKind::other);
  EXPECT_EQ(not_regular_reason(files.kind(dir.file("link"))), "Not a regular file");
  EXPECT_EQ(not_regular_reason(files.kind(dir.file("file"))), "");
  EXPECT_EQ(files.kind(dir.file("fifo")), FileKind::other);
  EXPECT_EQ(files.kind(dir.file("missing")), FileKind::none);
  // A path that goes through a regular file as if it were a folder counts as missing.
  EXPECT_EQ(files.kind(dir.file("file/below")), FileKind::none);
}

TEST(PosixFiles, OpenReadOpensFilesAndLinksToThemAndSaysWhyNotAnythingElse) {
  TempDir dir;
  write_file(dir.file("file"), "bytes");
  std::filesystem::create_symlink(dir.file("file"), dir.file("link"));
  std::filesystem::create_directory(dir.file("folder"));
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  PosixFiles files;
  for (const char* name : {"file", "link"}) {
    std::unique_ptr<File> file = files.open_read(dir.file(name)).value_or(nullptr);
    ASSERT_NE(file, nullptr) << name;
    char buffer[8] = {};
    // Eight bytes are asked for and the file has five, so a short count marks the end of the file
    // and is no failure.
    EXPECT_EQ(read_fully(*file, buffer, sizeof buffer), 5u) << name;
    EXPECT_EQ(std::string(buffer, 5), "bytes") << name;
  }
  // A FIFO without a writer would hold an ordinary open for ever; the alarm
  // ends the test instead.
  ::alarm(10);
  const struct {
    const char* name;
    const char* failure;
  } refused[] = {
      {"folder", "Is a directory"},
      {"fifo", "Not a regular file"},
      {"missing", "No such file or directory"},
  };
  for (const auto& r : refused) {
    Opened opened = files.open_read(dir.file(r.name));
    EXPECT_FALSE(opened) << r.name;
    EXPECT_EQ(opened.reason(), r.failure) << r.name;
  }
  ::alarm(0);
}

TEST(PosixFiles, AFailedCallGivesTheSystemsReasonWithItsFailure) {
  TempDir dir;
  PosixFiles files;
  Opened nowhere = files.create_new(dir.file("no/such/file"));
  EXPECT_FALSE(nowhere);
  EXPECT_EQ(nowhere.reason(), "No such file or directory");
  write_file(dir.file("there"), "x");
  Opened there = files.create_new(dir.file("there"));
  EXPECT_FALSE(there);
  EXPECT_EQ(there.reason(), "File exists");
  std::filesystem::create_directory(dir.file("folder"));
  // The system refuses to rename a file over a folder, even an empty one.
  Outcome renamed = files.rename(dir.file("there"), dir.file("folder"));
  EXPECT_FALSE(renamed);
  EXPECT_EQ(renamed.reason(), "Is a directory");
  // A file's own calls give their reasons too.
  std::unique_ptr<File> file = files.open_read(dir.file("there")).value_or(nullptr);
  ASSERT_NE(file, nullptr);
  // The handle was opened for reading only, and the system answers a write to such a descriptor as
  // it does one that is not open.
  Outcome written = file->write("y", 1);
  EXPECT_FALSE(written);
  EXPECT_EQ(written.reason(), "Bad file descriptor");
}

}  // namespace
}  // namespace mivo
