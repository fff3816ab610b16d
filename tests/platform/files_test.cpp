// Tests for line reading, buffered writing and the POSIX files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/buffered_writer.h"
#include "platform/files.h"
#include "platform/line_reader.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

std::vector<std::string> lines_of(const std::string& bytes) {
  TempDir dir;
  write_file(dir.file("f"), bytes);
  PosixFiles files;
  auto file = files.open_read(dir.file("f"));
  LineReader reader(*file);
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line)) lines.push_back(line);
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

TEST(BufferedWriter, WritesEverythingThroughTheBuffer) {
  TempDir dir;
  PosixFiles files;
  auto file = files.create(dir.file("out"));
  BufferedWriter writer(*file);
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    std::string piece = "line " + std::to_string(i) + "\n";
    writer.write(piece);
    expected += piece;
  }
  EXPECT_TRUE(writer.flush());
  EXPECT_TRUE(file->close());
  EXPECT_EQ(read_file(dir.file("out")), expected);
}

// A file that keeps what is written to it and the size of every write; the
// write numbered fail_at (from 0) and every later one fail.
class RecordingFile : public File {
 public:
  explicit RecordingFile(std::size_t fail_at = SIZE_MAX) : fail_at_(fail_at) {}
  long read(void*, std::size_t) override { return -1; }
  bool write(const void* data, std::size_t count) override {
    if (writes.size() >= fail_at_) {
      writes.push_back(0);
      return false;
    }
    writes.push_back(count);
    bytes.append(static_cast<const char*>(data), count);
    return true;
  }
  bool seek(std::uint32_t) override { return false; }
  bool sync() override { return true; }
  bool close() override { return true; }

  std::vector<std::size_t> writes;
  std::string bytes;

 private:
  std::size_t fail_at_;
};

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
  writer.write("");
  EXPECT_TRUE(writer.flush());
  EXPECT_EQ(file.writes, (std::vector<std::size_t>{1024, 1024, 1024, 952}));
  EXPECT_EQ(file.bytes, a + "b" + c + d);
  EXPECT_TRUE(writer.flush());
  EXPECT_EQ(file.writes.size(), 4u) << "an empty buffer is not written";
}

TEST(BufferedWriter, AFailedWriteIsRememberedAndLaterBytesAreDropped) {
  RecordingFile file(1);
  BufferedWriter writer(file);
  writer.write(std::string(2048, 'x'));
  EXPECT_FALSE(writer.failed());
  writer.write(std::string(2000, 'y'));
  EXPECT_TRUE(writer.failed());
  writer.write("z");
  EXPECT_FALSE(writer.flush());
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
  EXPECT_FALSE(files.rename(dir.file("a"), dir.file("c")));
  EXPECT_EQ(files.open_read(dir.file("a")), nullptr);
}

TEST(PosixFiles, SeekAndReadAt32BitPositions) {
  TempDir dir;
  write_file(dir.file("f"), std::string(2048, 'a') + "xyz");
  PosixFiles files;
  auto file = files.open_read(dir.file("f"));
  ASSERT_TRUE(file->seek(2048));
  char buffer[8] = {};
  EXPECT_EQ(file->read(buffer, sizeof buffer), 3);
  EXPECT_EQ(std::string(buffer, 3), "xyz");
  EXPECT_EQ(file->read(buffer, sizeof buffer), 0);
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
  EXPECT_EQ(files.kind(dir.file("link")), FileKind::other);
  EXPECT_EQ(files.kind(dir.file("fifo")), FileKind::other);
  EXPECT_EQ(files.kind(dir.file("missing")), FileKind::none);
  EXPECT_EQ(files.kind(dir.file("file/below")), FileKind::none);
}

TEST(PosixFiles, OpenRegularOpensFilesAndLinksToThemAndSaysWhyNotAnythingElse) {
  TempDir dir;
  write_file(dir.file("file"), "bytes");
  std::filesystem::create_symlink(dir.file("file"), dir.file("link"));
  std::filesystem::create_directory(dir.file("folder"));
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  PosixFiles files;
  for (const char* name : {"file", "link"}) {
    std::unique_ptr<File> file = files.open_regular(dir.file(name));
    ASSERT_NE(file, nullptr) << name;
    char buffer[8] = {};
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
    EXPECT_EQ(files.open_regular(dir.file(r.name)), nullptr) << r.name;
    EXPECT_EQ(files.failure(), r.failure) << r.name;
  }
  ::alarm(0);
}

TEST(PosixFiles, FailureGivesTheSystemsReasonForTheLastFailedCall) {
  TempDir dir;
  PosixFiles files;
  EXPECT_EQ(files.create_new(dir.file("no/such/file")), nullptr);
  EXPECT_EQ(files.failure(), "No such file or directory");
  write_file(dir.file("there"), "x");
  EXPECT_EQ(files.create_new(dir.file("there")), nullptr);
  EXPECT_EQ(files.failure(), "File exists");
  std::filesystem::create_directory(dir.file("folder"));
  EXPECT_FALSE(files.rename(dir.file("there"), dir.file("folder")));
  EXPECT_EQ(files.failure(), "Is a directory");
  // A file reports its own failures through the files that opened it.
  std::unique_ptr<File> file = files.open_read(dir.file("there"));
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->write("y", 1));
  EXPECT_EQ(files.failure(), "Bad file descriptor");
}

}  // namespace
}  // namespace mivo
