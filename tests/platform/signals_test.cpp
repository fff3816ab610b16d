// Tests for the signal handlers, their notes, the stop, and the signal state
// while another program runs.
#include "platform/signals.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "support/signal_state.h"

namespace mivo {
namespace {

using test::handler_now;
using test::handler_of_the_test;
using test::set_handler;
using test::SignalState;

// Checks how signals become notes that the program asks for later, and how signal state changes
// around a stop or another program's run. SignalHandlers installs handlers that record a signal;
// ending_signal keeps its answer, while the take functions clear theirs when read.
// stop_until_continued and WaitingForProgram change handlers or the mask for a while and then put
// them back. Signal state belongs to the whole process, so each test declares a SignalState before
// it changes anything, and the objects declared after it are destroyed first.
bool blocked(int signal) {
  sigset_t mask;
  // With a null new set the call changes nothing and just reports the current mask.
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  return sigismember(&mask, signal) == 1;
}

TEST(SignalHandlers, NoteTheFirstEndingSignalAndPutThePreviousHandlersBack) {
  SignalState kept;
  // A handler that is neither SIG_DFL nor SIG_IGN lets the end of the test tell a true restore
  // from a reset to defaults.
  for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGCONT}) set_handler(s, handler_of_the_test);
  {
    SignalHandlers handlers;
    handlers.install();
    EXPECT_EQ(ending_signal(), 0);
    // raise returns only after the handler has run in this thread, so the note can be read on the
    // next line.
    raise(SIGQUIT);
    EXPECT_EQ(ending_signal(), SIGQUIT);
    raise(SIGTERM);
    EXPECT_EQ(ending_signal(), SIGQUIT) << "the first one is kept";
    EXPECT_FALSE(take_stop_request());
    EXPECT_FALSE(take_continued());
  }
  for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGCONT}) {
    EXPECT_EQ(handler_now(s), &handler_of_the_test) << s;
  }
}

TEST(SignalHandlers, NoteAStopAndAContinueUntilAsked) {
  SignalState kept;
  SignalHandlers handlers;
  handlers.install();
  raise(SIGTSTP);
  raise(SIGCONT);
  EXPECT_TRUE(take_stop_request());
  EXPECT_FALSE(take_stop_request());
  EXPECT_TRUE(take_continued());
  EXPECT_FALSE(take_continued());
  EXPECT_EQ(ending_signal(), 0) << "neither ends the program";
}

TEST(SignalHandlers, NoteANewTerminalSizeUntilAskedAndPutThePreviousHandlerBack) {
  SignalState kept;
  set_handler(SIGWINCH, handler_of_the_test);
  {
    SignalHandlers handlers;
    handlers.install();
    EXPECT_FALSE(take_resized());
    raise(SIGWINCH);
    raise(SIGWINCH);
    EXPECT_TRUE(take_resized());
    EXPECT_FALSE(take_resized()) << "one note for however many arrived";
    EXPECT_EQ(ending_signal(), 0);
    EXPECT_FALSE(take_continued());
  }
  EXPECT_EQ(handler_now(SIGWINCH), &handler_of_the_test);
}

TEST(SignalHandlers, InstallingForgetsWhatWasNotedBefore) {
  SignalState kept;
  SignalHandlers handlers;
  handlers.install();
  raise(SIGHUP);
  raise(SIGTSTP);
  // Releasing alone is not what is tested: the notes must be gone after the second install, so an
  // old SIGHUP cannot end a new session.
  handlers.release();
  handlers.install();
  EXPECT_EQ(ending_signal(), 0);
  EXPECT_FALSE(take_stop_request());
}

TEST(SignalHandlers, ASignalIgnoredFromTheStartStaysIgnored) {
  SignalState kept;
  set_handler(SIGHUP, SIG_IGN);
  SignalHandlers handlers;
  handlers.install();
  raise(SIGHUP);
  EXPECT_EQ(ending_signal(), 0);
  EXPECT_EQ(handler_now(SIGHUP), SIG_IGN);
}

TEST(SignalHandlers, ABlockingReadReturnsWhenASignalArrives) {
  SignalState kept;
  SignalHandlers handlers;
  handlers.install();
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  pthread_t reader = pthread_self();
  std::thread sender([reader] {
    // The delay gives the main thread time to block in read. Nothing is written to the pipe, so
    // only the signal can end that read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Aimed at the reading thread, since a signal sent to the process could be handled by the
    // sender and leave the read blocked.
    pthread_kill(reader, SIGTERM);
  });
  char c;
  errno = 0;
  ssize_t n = read(pipe_ends[0], &c, 1);
  // Saved at once, because join and close may change errno.
  int error = errno;
  sender.join();
  close(pipe_ends[0]);
  close(pipe_ends[1]);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(error, EINTR) << "not restarted";
  EXPECT_EQ(ending_signal(), SIGTERM);
}

TEST(StopUntilContinued, StopsTheProcessUntilItIsContinuedAndPutsTheHandlerBack) {
  SignalState kept;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // In a group of its own, whose parent is outside it: a stop is not discarded.
    setpgid(0, 0);
    SignalHandlers handlers;
    handlers.install();
    stop_until_continued();
    struct sigaction after {};
    sigaction(SIGTSTP, nullptr, &after);
    // The child reports through its exit status: 7 if SIGTSTP has a handler again and is
    // unblocked, 8 otherwise. _exit skips the exit handlers and stdio buffers copied from the test
    // process by fork.
    _exit(after.sa_handler != SIG_DFL && !blocked(SIGTSTP) ? 7 : 8);
  }
  int status = 0;
  // WUNTRACED makes waitpid return for a stopped child too; without it the call would wait for an
  // exit that comes only after the SIGCONT below.
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
  kill(child, SIGCONT);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7) << "the handler and the mask as before the stop";
}

TEST(WaitingForProgram, IgnoresTheKeyboardsSignalsAndHoldsBackTheOthersUntilTheWait) {
  SignalState kept;
  for (int s : {SIGINT, SIGQUIT, SIGTSTP, SIGCHLD}) set_handler(s, handler_of_the_test);
  SignalHandlers handlers;
  handlers.install();
  {
    WaitingForProgram waiting;
    EXPECT_EQ(handler_now(SIGINT), SIG_IGN);
    EXPECT_EQ(handler_now(SIGQUIT), SIG_IGN);
    EXPECT_EQ(handler_now(SIGTSTP), SIG_DFL) << "a stop from the keyboard stops this program too";
    for (int s : {SIGHUP, SIGTERM, SIGCHLD}) EXPECT_TRUE(blocked(s)) << s;
    // SIGINT is ignored and so is dropped, while the blocked SIGTERM stays pending until the wait
    // lets it in.
    raise(SIGINT);
    raise(SIGTERM);
    EXPECT_EQ(ending_signal(), 0) << "held back";
    waiting.wait();
    EXPECT_EQ(ending_signal(), SIGTERM) << "handled in the wait";
    for (int s : {SIGINT, SIGQUIT, SIGTSTP, SIGCHLD, SIGHUP, SIGTERM, SIGCONT}) {
      EXPECT_TRUE(sigismember(&waiting.child_defaults(), s)) << s;
    }
    EXPECT_FALSE(sigismember(&waiting.child_mask(), SIGTERM));
  }
  EXPECT_NE(handler_now(SIGINT), SIG_IGN) << "noted again";
  for (int s : {SIGHUP, SIGTERM, SIGCHLD}) EXPECT_FALSE(blocked(s)) << s;
  // Back already, although handlers is still installed; for the keyboard's signals the test's own
  // handlers return only with the release below.
  EXPECT_EQ(handler_now(SIGCHLD), &handler_of_the_test);
  handlers.release();
  for (int s : {SIGINT, SIGQUIT, SIGTSTP}) EXPECT_EQ(handler_now(s), &handler_of_the_test) << s;
}

TEST(WaitingForProgram, WhatThisProgramWasStartedWithIgnoredStaysIgnoredForBoth) {
  SignalState kept;
  set_handler(SIGTSTP, SIG_IGN);  // no job control: may not be stopped
  set_handler(SIGINT, SIG_IGN);   // started in the background
  {
    WaitingForProgram waiting;
    EXPECT_EQ(handler_now(SIGTSTP), SIG_IGN);
    // SIGTSTP and SIGINT were ignored beforehand, so they are left out of the set to reset in the
    // child; SIGQUIT was not, so it is in the set.
    EXPECT_FALSE(sigismember(&waiting.child_defaults(), SIGTSTP));
    EXPECT_FALSE(sigismember(&waiting.child_defaults(), SIGINT));
    EXPECT_TRUE(sigismember(&waiting.child_defaults(), SIGQUIT));
  }
  EXPECT_EQ(handler_now(SIGTSTP), SIG_IGN);
  EXPECT_EQ(handler_now(SIGINT), SIG_IGN);
}

}  // namespace
}  // namespace mivo
