// Tests for telling whether standard output is a terminal.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace mivo {
namespace {

// Standard output pointed at another descriptor for the life of the object.
class OutputRedirected {
 public:
  // The copy of the old descriptor is made before the body replaces it. The flush sends text still
  // in the buffer to the old output.
  explicit OutputRedirected(int fd) : saved_(::dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    ::dup2(fd, STDOUT_FILENO);
  }
  ~OutputRedirected() {
    // Flushed before the switch back, so text printed meanwhile goes where it was redirected.
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

TEST(StandardStreams, APseudoTerminalIsATerminalAndAPipeOrFileIsNot) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  // The terminal side can be opened once grantpt and unlockpt have succeeded.
  ASSERT_EQ(::unlockpt(master), 0);
  int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  int null = ::open("/dev/null", O_WRONLY);
  ASSERT_GE(null, 0);

  // The answers are kept and checked after the redirections end, so failure messages reach the
  // real output.
  bool on_terminal, on_pipe, on_file;
  {
    OutputRedirected to(terminal);
    on_terminal = standard_output_is_terminal();
  }
  {
    OutputRedirected to(pipe_ends[1]);
    on_pipe = standard_output_is_terminal();
  }
  {
    OutputRedirected to(null);
    on_file = standard_output_is_terminal();
  }
  EXPECT_TRUE(on_terminal);
  EXPECT_FALSE(on_pipe);
  EXPECT_FALSE(on_file);
  for (int fd : {master, terminal, pipe_ends[0], pipe_ends[1], null}) ::close(fd);
}

}  // namespace
}  // namespace mivo
