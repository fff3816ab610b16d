// Runs the program in a pseudo-terminal of 80x25, sends it keys and reads what it draws.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_model.h"

namespace mivo::test {

using Clock = std::chrono::steady_clock;

struct ProgramExit {
  bool exited = false;     // false: it had to be killed
  int status = -1;         // the exit code when it exited
  long peak_rss_kib = 0;   // the child's peak resident memory
};

class PtyProgram {
 public:
  PtyProgram() = default;
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Starts the binary in the folder with that TERM and a UTF-8 locale. The
  // start time is taken just before the fork.
  void start(const std::string& binary, const std::vector<std::string>& args, const std::string& folder,
             const std::string& term = "xterm-256color");
  Clock::time_point started() const { return started_; }

  // Writes bytes to the program's keyboard.
  void send(std::string_view bytes);
  // Reads until the screen model satisfies the test or the time is up; true
  // when it does. The test is also tried before anything is read.
  bool read_until(const std::function<bool(const TerminalModel&)>& holds, std::chrono::milliseconds timeout);
  // Reads until nothing has come for `quiet`, or the time is up.
  void read_until_quiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);
  // Waits for the program to end, reading what it still writes; kills it
  // when it does not end in time.
  ProgramExit wait_exit(std::chrono::milliseconds timeout);

  const TerminalModel& model() const { return model_; }
  // The write calls the program has made so far (from /proc), or -1 when
  // they cannot be counted.
  long write_calls() const;
  std::size_t bytes_read() const { return bytes_read_; }
  // What was read since the last call of take_output.
  std::string take_output();
  // When the last byte arrived.
  Clock::time_point last_byte() const { return last_byte_; }

 private:
  // One poll and read; false when the time ran out or the terminal closed.
  bool read_some(Clock::time_point deadline);

  pid_t pid_ = -1;
  int master_ = -1;
  Clock::time_point started_{};
  Clock::time_point last_byte_{};
  TerminalModel model_;
  std::size_t bytes_read_ = 0;
  std::string output_;
};

}  // namespace mivo::test
