// Starting, redirecting and waiting for other programs: posix_spawn and waitpid.
#include "harness/processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Starts programs directly, without a shell, joins them by pipes and times them as one pipeline;
// it also looks programs up on PATH. run_timed prepares the argument arrays and the message file
// before its clock starts, then starts each command, gives up its own pipe ends along the way and
// waits for every process. When a command fails, the exception carries the command line and the
// end of the message file. The children inherit this process's environment through environ.
extern char** environ;

namespace mivo::bench {
namespace {

// Reads errno, so it has to be called before another system call can change it.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

std::string shown(const std::vector<Command>& pipeline) {
  std::string text;
  for (const Command& command : pipeline) {
    if (!text.empty()) text += " | ";
    for (const std::string& word : command) text += (word == command.front() ? "" : " ") + word;
  }
  return text;
}

// Keeps the last 400 bytes, so of 1000 bytes it returns those from 600 on. A file that cannot be
// opened gives an empty string.
std::string tail_of(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  return s.size() > 400 ? s.substr(s.size() - 400) : s;
}

}  // namespace

double run_timed(const std::vector<Command>& pipeline, const std::string& output) {
  const std::string errors = output + ".err";
  // Holds pointers into the strings of pipeline, not copies, each array ended by the null pointer
  // posix_spawn needs. The strings must stay unchanged until the last command is started.
  std::vector<std::vector<char*>> argvs;
  for (const Command& command : pipeline) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    argvs.push_back(std::move(argv));
  }
  int error_fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int in_fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (error_fd < 0 || in_fd < 0) fail("cannot open " + errors + " or /dev/null");

  auto start = std::chrono::steady_clock::now();
  // The output file is opened as a shell's redirection would open it, and
  // that is timed with the run.
  int out_fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out_fd < 0) fail("cannot create " + output);
  std::vector<pid_t> pids;
  int next_in = in_fd;
  for (std::size_t i = 0; i < pipeline.size(); ++i) {
    int this_out = out_fd;
    int pipe_fds[2] = {-1, -1};
    if (i + 1 < pipeline.size()) {
      // Close-on-exec keeps the pipe's original descriptors out of the children; the copies dup2
      // makes on 0, 1 and 2 do not have the flag. With two commands, the first writes to
      // pipe_fds[1] and the second reads pipe_fds[0].
      if (::pipe2(pipe_fds, O_CLOEXEC) != 0) fail("pipe");
      this_out = pipe_fds[1];
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, next_in, 0);
    posix_spawn_file_actions_adddup2(&actions, this_out, 1);
    posix_spawn_file_actions_adddup2(&actions, error_fd, 2);
    pid_t pid = -1;
    int spawned = ::posix_spawn(&pid, argvs[i][0], &actions, nullptr, argvs[i].data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      // posix_spawn returns its error number instead of setting errno, which is where fail looks.
      errno = spawned;
      fail("cannot start " + pipeline[i].front());
    }
    pids.push_back(pid);
    if (next_in != in_fd) ::close(next_in);
    // While this process held a write end open, the next command would never see the end of its
    // input, and the wait below would not finish.
    if (pipe_fds[1] >= 0) ::close(pipe_fds[1]);
    next_in = pipe_fds[0];
  }
  ::close(out_fd);
  bool all_done = true;
  // Every process is waited for even after one has failed, so none is left as a zombie.
  for (pid_t pid : pids) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A command ended by a signal counts as failed, and so does one in the middle of the pipeline,
    // where a shell by default looks only at the last.
    all_done = all_done && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ::close(in_fd);
  ::close(error_fd);
  if (!all_done) throw std::runtime_error(shown(pipeline) + " failed: " + tail_of(errors));
  return ms;
}

std::string find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    // An empty PATH entry means the current folder to a shell; here it is passed over.
    if (folder.empty()) continue;
    std::string candidate = folder + "/" + name;
    struct stat st {};
    // Folders usually have execute permission too, so the check for a regular file keeps a folder
    // of that name from matching.
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

}  // namespace mivo::bench
