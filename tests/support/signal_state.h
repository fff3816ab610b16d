// The signal dispositions and mask of the test process, kept and put back, so
// that a test may change them freely.
#pragma once

#include <signal.h>

#include <array>

namespace mivo::test {

// A handler that does nothing, to stand for "some handler" in a test.
inline void handler_of_the_test(int) {}

class SignalState {
 public:
  static constexpr std::array<int, 9> SIGNALS{SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGTSTP,
                                              SIGCONT, SIGCHLD, SIGPIPE, SIGWINCH};

  SignalState() {
    sigprocmask(SIG_SETMASK, nullptr, &mask_);
    for (std::size_t i = 0; i < SIGNALS.size(); ++i) sigaction(SIGNALS[i], nullptr, &dispositions_[i]);
  }
  ~SignalState() {
    for (std::size_t i = 0; i < SIGNALS.size(); ++i) sigaction(SIGNALS[i], &dispositions_[i], nullptr);
    sigprocmask(SIG_SETMASK, &mask_, nullptr);
  }
  SignalState(const SignalState&) = delete;
  SignalState& operator=(const SignalState&) = delete;

 private:
  sigset_t mask_{};
  std::array<struct sigaction, SIGNALS.size()> dispositions_{};
};

// Gives the signal this handler (SIG_DFL, SIG_IGN or a function).
inline void set_handler(int signal, void (*handler)(int)) {
  struct sigaction a {};
  a.sa_handler = handler;
  sigemptyset(&a.sa_mask);
  sigaction(signal, &a, nullptr);
}

// The handler the signal has now.
inline void (*handler_now(int signal))(int) {
  struct sigaction a {};
  sigaction(signal, nullptr, &a);
  return a.sa_handler;
}

}  // namespace mivo::test
