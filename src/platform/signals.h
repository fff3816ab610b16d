// The signals that end, stop and continue the program: handlers that only note
// what arrived, the questions the program asks about it, and the signal state
// while another program has the terminal.
#pragma once

#include <signal.h>

#include <array>

namespace mivo {

// While installed, notes SIGHUP, SIGINT, SIGQUIT and SIGTERM (the signals
// that end the program), SIGTSTP (a stop asked for), SIGCONT (continued
// after a stop) and SIGWINCH (the terminal changed its size); the handlers
// do nothing else. They do not restart what they
// interrupt: a blocking read or wait returns with EINTR, so the program can
// act on the note.
class SignalHandlers {
 public:
  SignalHandlers() = default;
  ~SignalHandlers() { release(); }
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

  // Forgets whatever was noted before and puts the handlers in place,
  // keeping the dispositions they replace. Harmless when installed.
  void install();
  // Puts back the dispositions install() found. Harmless when not installed.
  void release();

  // The signals noted: those that end the program, a stop, a continue and a
  // change of the terminal's size.
  static constexpr std::array<int, 7> SIGNALS{SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGCONT, SIGWINCH};

 private:
  std::array<struct sigaction, SIGNALS.size()> previous_{};
  bool installed_ = false;
};

// The first signal that ends the program noted since the handlers were
// installed, or 0. It stays noted.
int ending_signal();
// Whether a SIGTSTP was noted since the last call; the note is forgotten.
bool take_stop_request();
// Whether a SIGCONT was noted since the last call; the note is forgotten.
bool take_continued();
// Whether a SIGWINCH was noted since the last call; the note is forgotten.
bool take_resized();

// Stops the process as SIGTSTP's default action does and returns once it
// is continued. Returns at once where the system discards the stop (a
// process group that no shell controls).
void stop_until_continued();

// "SIGHUP", "SIGINT", "SIGQUIT", "SIGTERM", or "a signal" for any other.
const char* signal_name(int signal);

// The signal state while this program waits for another one that has the
// terminal, from construction to destruction, when the previous state comes
// back. As with system(), INT and QUIT from the keyboard belong to the other
// program and are ignored here. A stop from the keyboard stops this program
// with the other one, and both go on together. The other program's end and
// the signals that end this program are held back between the waits, so
// none arrives unseen between a check and wait().
class WaitingForProgram {
 public:
  WaitingForProgram();
  ~WaitingForProgram();
  WaitingForProgram(const WaitingForProgram&) = delete;
  WaitingForProgram& operator=(const WaitingForProgram&) = delete;

  // Sleeps until a signal is handled: a child ended, stopped or went on,
  // an ending signal was noted, or this process was continued.
  void wait() const;
  // The signals the other program starts with at their default
  // dispositions: all that this program handles or ignores meanwhile, but
  // for those it was started with ignored, which the other one inherits.
  const sigset_t& child_defaults() const { return child_defaults_; }
  // The signal mask it starts with: nothing blocked.
  const sigset_t& child_mask() const { return child_mask_; }

 private:
  static constexpr std::array<int, 4> SET{SIGINT, SIGQUIT, SIGTSTP, SIGCHLD};
  std::array<struct sigaction, SET.size()> previous_{};
  sigset_t previous_mask_{};
  sigset_t wait_mask_{};
  sigset_t child_defaults_{};
  sigset_t child_mask_{};
};

}  // namespace mivo
