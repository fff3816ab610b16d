// Signal handlers that note what arrived in one flag, and the dispositions
// while another program runs.
#include "platform/signals.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <initializer_list>

namespace mivo {
namespace {

// What the handlers noted: the first ending signal's number in the low
// bits, and a bit each for a stop asked for, a continue and a new size. The program's
// only state outside its objects, as a handler can reach nothing else.
volatile std::sig_atomic_t notes = 0;

constexpr int ENDING_MASK = 0xFF;
constexpr int STOP_NOTED = 0x100;
constexpr int CONTINUE_NOTED = 0x200;
constexpr int RESIZE_NOTED = 0x400;

// Runs with every noted signal blocked, so no other handler changes the
// flag between its read and its write.
void note_signal(int signal) {
  int noted = notes;
  if (signal == SIGTSTP) noted |= STOP_NOTED;
  else if (signal == SIGCONT) noted |= CONTINUE_NOTED;
  else if (signal == SIGWINCH) noted |= RESIZE_NOTED;
  else if ((noted & ENDING_MASK) == 0) noted |= signal;
  notes = noted;
}

// Does nothing; in place so that a child's end wakes a wait.
void child_changed(int) {}

template <typename Signals>
sigset_t set_of(const Signals& signals) {
  sigset_t set;
  sigemptyset(&set);
  for (int s : signals) sigaddset(&set, s);
  return set;
}
sigset_t set_of(std::initializer_list<int> signals) { return set_of<std::initializer_list<int>>(signals); }

sigset_t noted_signals() { return set_of(SignalHandlers::SIGNALS); }

// Held back between the waits for another program: its end, and the signals
// that end this one while it waits.
constexpr std::array<int, 3> HELD_WHILE_WAITING{SIGHUP, SIGTERM, SIGCHLD};

struct sigaction action(void (*handler)(int), const sigset_t& mask, int flags = 0) {
  struct sigaction a {};
  a.sa_handler = handler;
  a.sa_mask = mask;
  a.sa_flags = flags;
  return a;
}

// Forgets a note; false when it was not there. The handlers are held back
// while the flag is changed, so none of their notes is lost.
bool take_note(int bit) {
  if ((notes & bit) == 0) return false;
  sigset_t noted = noted_signals();
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &noted, &previous);
  notes = notes & ~bit;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return true;
}

}  // namespace

void SignalHandlers::install() {
  if (installed_) return;
  notes = 0;
  struct sigaction noting = action(note_signal, noted_signals());
  for (std::size_t i = 0; i < SIGNALS.size(); ++i) {
    sigaction(SIGNALS[i], nullptr, &previous_[i]);
    // A signal ignored from the start stays ignored: whoever started the
    // program wants it so (no job control, nohup).
    if (previous_[i].sa_handler != SIG_IGN) sigaction(SIGNALS[i], &noting, nullptr);
  }
  installed_ = true;
}

void SignalHandlers::release() {
  if (!installed_) return;
  for (std::size_t i = 0; i < SIGNALS.size(); ++i) sigaction(SIGNALS[i], &previous_[i], nullptr);
  installed_ = false;
}

int ending_signal() { return notes & ENDING_MASK; }

bool take_stop_request() { return take_note(STOP_NOTED); }

bool take_continued() { return take_note(CONTINUE_NOTED); }

bool take_resized() { return take_note(RESIZE_NOTED); }

void stop_until_continued() {
  struct sigaction stop = action(SIG_DFL, set_of({}));
  struct sigaction previous;
  sigaction(SIGTSTP, &stop, &previous);
  sigset_t tstp = set_of({SIGTSTP});
  sigset_t previous_mask;
  sigprocmask(SIG_UNBLOCK, &tstp, &previous_mask);
  // The stop takes effect before kill() returns, and lasts until SIGCONT.
  ::kill(::getpid(), SIGTSTP);
  sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
  sigaction(SIGTSTP, &previous, nullptr);
}

const char* signal_name(int signal) {
  switch (signal) {
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    case SIGQUIT: return "SIGQUIT";
    case SIGTERM: return "SIGTERM";
    default: return "a signal";
  }
}

WaitingForProgram::WaitingForProgram() : child_defaults_(set_of({})), child_mask_(set_of({})) {
  // Held first, so that not even the child's end comes before the wait.
  sigset_t held = set_of(HELD_WHILE_WAITING);
  sigprocmask(SIG_BLOCK, &held, &previous_mask_);
  wait_mask_ = previous_mask_;
  for (int s : HELD_WHILE_WAITING) sigdelset(&wait_mask_, s);

  // The other program starts with the defaults, but for what was ignored
  // when this one started, which stays ignored there too.
  std::array<int, SignalHandlers::SIGNALS.size() + 1> given_defaults{SIGCHLD};
  std::copy(SignalHandlers::SIGNALS.begin(), SignalHandlers::SIGNALS.end(), given_defaults.begin() + 1);
  for (int s : given_defaults) {
    struct sigaction now;
    if (sigaction(s, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) sigaddset(&child_defaults_, s);
  }

  sigset_t none = set_of({});
  for (std::size_t i = 0; i < SET.size(); ++i) {
    sigaction(SET[i], nullptr, &previous_[i]);
    struct sigaction now = action(SIG_IGN, none);
    if (SET[i] == SIGTSTP) {
      // A program that may not be stopped stays so.
      if (previous_[i].sa_handler == SIG_IGN) continue;
      now = action(SIG_DFL, none);
    } else if (SET[i] == SIGCHLD) {
      now = action(child_changed, none, SA_NOCLDSTOP);
    }
    sigaction(SET[i], &now, nullptr);
  }
}

WaitingForProgram::~WaitingForProgram() {
  for (std::size_t i = 0; i < SET.size(); ++i) sigaction(SET[i], &previous_[i], nullptr);
  sigprocmask(SIG_SETMASK, &previous_mask_, nullptr);
}

void WaitingForProgram::wait() const { sigsuspend(&wait_mask_); }

}  // namespace mivo
