// The tmux driver.
#include "support/tmux.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace mivo::test {

// Drives a private tmux server by building shell command lines and running them with run_shell.
// The session methods reach tmux through tmux(), which throws on a non-zero status, while the
// destructor calls run_shell itself and ignores the result. start() has to come before the calls
// that address window or pane 0, since it creates the server and its session. Waiting is by
// polling: wait_for captures the pane anew and wait_for_file looks for the file, each with pauses
// of 20 ms until its deadline.
CommandResult run_shell(const std::string& command_line) {
  FILE* pipe = popen(command_line.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run: " + command_line);
  std::string output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  int status = pclose(pipe);
  // A shell ended by a signal has no exit status; it is reported as -1, which tmux() takes as a
  // failure too.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string shell_quote(const std::string& word) {
  std::string out = "'";
  for (char c : word) {
    // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped quote
    // added and the quoting opened again: it's becomes 'it'\''s'.
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

std::vector<std::string> recording_pid(const std::string& pid_file, const std::vector<std::string>& command) {
  // The word after the script becomes $0, here pid_file, and the command's words become "$@". exec
  // keeps the process id, so the $$ written is the command's own. The mv gives the file its final
  // name only once it is written, so a reader waiting for that name does not find it empty.
  std::vector<std::string> wrapped{"sh", "-c", "echo $$ >\"$0.tmp\" && mv \"$0.tmp\" \"$0\" && exec \"$@\"",
                                    pid_file};
  wrapped.insert(wrapped.end(), command.begin(), command.end());
  return wrapped;
}

std::string tmux_socket_path(const std::string& name) {
  const char* folder = std::getenv("TMUX_TMPDIR");
  std::string base = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  return base + "/tmux-" + std::to_string(getuid()) + "/" + name;
}

TmuxSession::TmuxSession() {
  static std::atomic<int> counter{0};
  // The process id keeps test processes running side by side apart, the counter the sessions
  // within one process.
  socket_ = "mivo-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  socket_path_ = tmux_socket_path(socket_);
}

TmuxSession::~TmuxSession() {
  if (!started_) return;
  // A server that has already exited leaves only its socket; kill-server then
  // fails, which is fine. Nothing is thrown from here: a server that could
  // not be ended is left to the check after the tests, which names it.
  try {
    run_shell("tmux -L " + socket_ + " kill-server >/dev/null 2>&1");
  } catch (const std::exception&) {
  }
  // The overload with an error code does not throw, which matters in a destructor; a socket
  // already gone is no error.
  std::error_code ignored;
  std::filesystem::remove(socket_path_, ignored);
}

std::string TmuxSession::tmux(const std::string& arguments) {
  // -u: tmux takes its clients and captures as UTF-8 whatever its own locale.
  CommandResult r = run_shell("tmux -u -L " + socket_ + " -f /dev/null " + arguments + " 2>&1");
  if (r.status != 0) throw std::runtime_error("tmux " + arguments + " failed: " + r.output);
  return r.output;
}

void TmuxSession::start(const std::vector<std::string>& command, const std::string& cwd,
                        const std::string& stderr_file, const std::string& status_file, const std::string& term,
                        const std::map<std::string, std::string>& extra_env) {
  std::string program;
  for (const std::string& word : command) program += shell_quote(word) + " ";
  // If cd fails, the program is skipped and the status file gets cd's status. The status is
  // written under another name and renamed, so wait_for_file cannot read it half done. The sleep
  // keeps the pane open for 30 seconds after the program ends, so its last screen can still be
  // captured.
  std::string inner = "cd " + shell_quote(cwd) + " && " + program + "2>" + shell_quote(stderr_file) +
                      "; echo $? >" + shell_quote(status_file + ".tmp") + " && mv " +
                      shell_quote(status_file + ".tmp") + " " + shell_quote(status_file) + "; sleep 30";
  const char* path = std::getenv("PATH");
  const char* home = std::getenv("HOME");
  std::string env = "env -i PATH=" + shell_quote(path ? path : "/usr/bin:/bin") +
                    " HOME=" + shell_quote(home ? home : "/tmp") + " TERM=" + shell_quote(term);
  // The names are not quoted, only the values, so a key must be a plain variable name.
  for (const auto& [k, v] : extra_env) env += " " + k + "=" + shell_quote(v);
  // Noted before the server can exist, so that not even a crash right after
  // it starts leaves a socket nobody knows of.
  if (const char* ledger = std::getenv(TMUX_LEDGER_VARIABLE); ledger != nullptr && *ledger != '\0') {
    std::ofstream note(std::string(ledger) + "/" + socket_);
    note << socket_path_;
  }
  // Set before tmux() runs, because that may throw with the server already up, and the destructor
  // ends a server only when this is set.
  started_ = true;
  // The status line goes before the session starts, so the pane has all 25 rows.
  tmux("start-server \\; set-option -g status off \\; new-session -d -x " + std::to_string(columns_) + " -y " +
       std::to_string(rows_) + " " + shell_quote(env + " sh -c " + shell_quote(inner)));
}

void TmuxSession::resize(int columns, int rows) {
  tmux("resize-window -t 0 -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxSession::send_keys(const std::vector<std::string>& keys) {
  std::string args;
  for (const std::string& k : keys) args += " " + shell_quote(k);
  tmux("send-keys -t 0" + args);
}

// With -l the text is typed as it stands: "Enter" arrives as five letters, not as the key.
void TmuxSession::send_text(const std::string& text) { tmux("send-keys -t 0 -l " + shell_quote(text)); }

std::string TmuxSession::capture(bool escapes) {
  // -N keeps the spaces at the ends of lines, which tmux would otherwise trim.
  last_ = tmux(std::string("capture-pane -p -N -t 0") + (escapes ? " -e" : ""));
  return last_;
}

std::string TmuxSession::display(const std::string& format) {
  std::string out = tmux("display-message -p -t 0 " + shell_quote(format));
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool TmuxSession::wait_for(const std::function<bool(const std::string&)>& holds,
                           std::chrono::milliseconds timeout, bool escapes) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The pane is looked at before the clock, so even a timeout of zero gets one look, and last_
    // holds the screen that was judged last.
    if (holds(capture(escapes))) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool TmuxSession::wait_for_text(const std::string& needle, std::chrono::milliseconds timeout) {
  return wait_for([&](const std::string& s) { return s.find(needle) != std::string::npos; }, timeout);
}

std::string TmuxSession::row(const std::string& capture, int r) {
  std::istringstream in(capture);
  std::string line;
  for (int i = 0; i <= r; ++i) {
    if (!std::getline(in, line)) return std::string(80, ' ');
  }
  if (line.size() < 80) line.resize(80, ' ');
  return line;
}

std::string wait_for_file(const std::string& path, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  // The file is read as soon as it exists, so its writer should rename it into place complete, as
  // the command line in start() does with the status file. An empty result may also mean an empty
  // file.
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace mivo::test
