// Another user, for the tests that run as root: "nobody", whom a child process becomes.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace mivo::test {

struct OtherUser {
  uid_t uid;
  gid_t gid;
};

// "nobody" when the tests run as root and that user exists; nothing
// otherwise, and a test that needs one skips, saying so.
inline std::optional<OtherUser> other_user() {
  if (::geteuid() != 0) return std::nullopt;
  const passwd* pw = ::getpwnam("nobody");
  if (pw == nullptr || pw->pw_uid == 0) return std::nullopt;
  return OtherUser{pw->pw_uid, pw->pw_gid};
}

// Starts `body` in a child process that has become the user (without
// supplementary groups) and ends with what it returns; 126 when it could
// not become the user. The child's process id.
inline pid_t start_as(const OtherUser& user, const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) ::_exit(126);
  ::_exit(body());
}

// The exit status of a child, -1 when it did not end normally.
inline int exit_status_of(pid_t pid) {
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Runs `body` as the user and waits for it; its exit status.
inline int run_as(const OtherUser& user, const std::function<int()>& body) {
  return exit_status_of(start_as(user, body));
}

}  // namespace mivo::test
