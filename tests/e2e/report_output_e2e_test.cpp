// The real mivo_report writing its report where --output names a FIFO, a device or a link to standard
// output: written through, never replaced, and waiting for a FIFO's reader as the shell's ">" does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e/demo_folder.h"
#include "support/fixtures.h"
#include "support/tmux.h"

namespace mivo {
namespace {

using test::DemoFolder;
using test::read_file;
using test::shell_quote;

// Starts mivo_report in the demo's folder with these words; its process id.
pid_t start_report(const DemoFolder& demo, const std::vector<std::string>& words) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::chdir(demo.file("").c_str()) != 0) ::_exit(127);
  std::vector<char*> argv{const_cast<char*>(MIVO_REPORT_BINARY)};
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  ::execv(MIVO_REPORT_BINARY, argv.data());
  ::_exit(127);
}

// The demo's default report, as mivo_report writes it to standard output.
std::string default_report(const DemoFolder& demo) {
  test::CommandResult r = test::run_shell("cd " + shell_quote(demo.file("")) + " && " +
                                          shell_quote(MIVO_REPORT_BINARY) + " --output - demo mivo.cfg");
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.output.empty());
  return r.output;
}

// Everything a file descriptor gives until its end.
std::string read_to_end(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
  return bytes;
}

// Nobody reads the FIFO yet: mivo_report waits for a reader, as the shell's
// ">" does, and writes the report to it once one comes.
TEST(ReportOutputE2E, AFifoWithoutAReaderIsWaitedForAndThenWritten) {
  DemoFolder demo;
  const std::string fifo = demo.file("to-printer");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string expected = default_report(demo);
  pid_t report = start_report(demo, {"--output", "to-printer", "demo", "mivo.cfg"});
  ASSERT_GT(report, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int status = 0;
  EXPECT_EQ(::waitpid(report, &status, WNOHANG), 0) << "it waits for the reader";
  int fd = ::open(fifo.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  std::string received = read_to_end(fd);
  ::close(fd);
  ASSERT_EQ(::waitpid(report, &status, 0), report);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(received, expected);
  EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(fifo))) << "still a FIFO";
}

// A link to standard output, as /dev/stdout is, and a device node made in
// the test folder: the report goes through them, and they stay what they were.
TEST(ReportOutputE2E, ALinkToStandardOutputAndADeviceAreWrittenThrough) {
  DemoFolder demo;
  const std::string expected = default_report(demo);
  std::filesystem::create_symlink("/proc/self/fd/1", demo.file("stdout"));
  test::CommandResult piped = test::run_shell("cd " + shell_quote(demo.file("")) + " && " +
                                              shell_quote(MIVO_REPORT_BINARY) + " --output stdout demo mivo.cfg | cat");
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.output, expected);
  EXPECT_TRUE(std::filesystem::is_symlink(demo.file("stdout")));

  if (::mknod(demo.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "device nodes cannot be made here (mknod needs root)";
  }
  test::CommandResult to_device = test::run_shell("cd " + shell_quote(demo.file("")) + " && " +
                                                  shell_quote(MIVO_REPORT_BINARY) +
                                                  " --output null demo mivo.cfg 2>&1");
  EXPECT_EQ(to_device.status, 0) << to_device.output;
  EXPECT_EQ(to_device.output, "");
  struct stat st {};
  ASSERT_EQ(::lstat(demo.file("null").c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(st.st_rdev, makedev(1, 3));
}

// Standard output redirected to a file, named by each of the system's names
// for it: the report goes through the descriptor the shell opened, so ">>"
// appends to the very file and ">" fills it, never a new file renamed over it.
TEST(ReportOutputE2E, NamesForStandardOutputWriteThroughTheShellsDescriptor) {
  DemoFolder demo;
  const std::string expected = default_report(demo);
  std::filesystem::create_symlink("/dev/stdout", demo.file("my-stdout"));
  for (const std::string named : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "my-stdout"}) {
    SCOPED_TRACE(named);
    const std::string file = demo.file("appended.txt");
    test::write_file(file, "earlier lines\n");
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    test::CommandResult r = test::run_shell("cd " + shell_quote(demo.file("")) + " && " +
                                            shell_quote(MIVO_REPORT_BINARY) + " --output " + shell_quote(named) +
                                            " demo mivo.cfg >> appended.txt");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(read_file(file), "earlier lines\n" + expected);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a new one in its place";
  }
}

// Its own sheets file named as the output: refused, every sheet kept.
TEST(ReportOutputE2E, TheSheetsFileAsTheOutputIsRefused) {
  DemoFolder demo;
  const std::string sheets = read_file(demo.file("demo.rs"));
  test::CommandResult r = test::run_shell("cd " + shell_quote(demo.file("")) + " && " +
                                          shell_quote(MIVO_REPORT_BINARY) + " --output demo.rs demo mivo.cfg 2>&1");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "mivo_report: demo.rs: is one of the database's files; no report is written over it\n");
  EXPECT_EQ(read_file(demo.file("demo.rs")), sheets);
}

}  // namespace
}  // namespace mivo
