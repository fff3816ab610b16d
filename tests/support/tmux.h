// Drives a program in a tmux pane of 80x25 (or another size) with a tmux
// server of its own, which ends with the session and takes its socket file with it.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mivo::test {

// Runs a shell command line; its exit status and standard output.
struct CommandResult {
  int status;
  std::string output;
};
CommandResult run_shell(const std::string& command_line);
std::string shell_quote(const std::string& word);

// The command run so that the process id it runs under is written to
// pid_file first (the command replaces a shell that wrote it).
std::vector<std::string> recording_pid(const std::string& pid_file, const std::vector<std::string>& command);

// The socket file of the tmux server named `name` (tmux -L name): in
// tmux-<uid> below $TMUX_TMPDIR, or below /tmp without it, as tmux puts it.
std::string tmux_socket_path(const std::string& name);

// The variable that names the folder where each session notes its socket
// before its server starts, so that a check after the tests can find the
// sockets a crashed test left; without it nothing is noted.
inline constexpr const char* TMUX_LEDGER_VARIABLE = "MIVO_TMUX_LEDGER";

class TmuxSession {
 public:
  TmuxSession();
  // Ends the server, whatever the test did, and removes its socket file
  // (tmux leaves it behind both when it is killed and when it exits).
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Starts the command in a new session (80x25 unless set) in folder cwd, with only PATH,
  // HOME, TERM and the given extra variables in its environment. Its standard
  // error goes to stderr_file and its exit status, when it ends, to
  // status_file.
  void start(const std::vector<std::string>& command, const std::string& cwd, const std::string& stderr_file,
             const std::string& status_file, const std::string& term = "tmux-256color",
             const std::map<std::string, std::string>& extra_env = {});
  // The size of the session start() makes next: 80x25 unless set.
  void set_start_size(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
  }
  // Gives the running session's window a new size, as a user resizing the
  // terminal does; the program gets SIGWINCH.
  void resize(int columns, int rows);
  // tmux key names ("Escape", "Down", "C-l") or literal text with literal = true.
  void send_keys(const std::vector<std::string>& keys);
  void send_text(const std::string& text);
  // The visible pane, one line per row; with escapes, the SGR sequences too.
  std::string capture(bool escapes = false);
  // Polls the pane until the predicate holds or the deadline passes.
  bool wait_for(const std::function<bool(const std::string&)>& holds,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(5000), bool escapes = false);
  bool wait_for_text(const std::string& needle,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
  // Row r of the last capture without escapes, padded to 80 columns.
  static std::string row(const std::string& capture, int r);
  // A tmux format expanded for the pane, without the line end: for example
  // "#{alternate_on}" or "#{keypad_cursor_flag}" (1 or 0), "#{pane_tty}".
  std::string display(const std::string& format);
  const std::string& last_capture() const { return last_; }
  // The server's socket file, there from start() until the session ends.
  const std::string& socket_path() const { return socket_path_; }

 private:
  std::string tmux(const std::string& arguments);
  std::string socket_;
  std::string socket_path_;
  std::string last_;
  bool started_ = false;  // a server may be running: start() was called
  int columns_ = 80;
  int rows_ = 25;
};

// Waits until a file exists and returns its contents; empty when it did not appear in time.
std::string wait_for_file(const std::string& path,
                          std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

}  // namespace mivo::test
