// Readers of the sheets file while another program stores sheets, all real processes: mivo_report --list
// and --sheet, loads and plain opens never find the file missing. And the real binary killed by strace at
// each rename and sync of a Save: the sheets file is still there, with every sheet.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/settings.h"
#include "db/catalogue.h"
#include "e2e/demo_folder.h"
#include "platform/files.h"
#include "sheet/sheet.h"
#include "store/sheet_list.h"
#include "store/sheet_store.h"

namespace mivo {
namespace {

using test::DemoFolder;
using test::shell_quote;
using test::TmuxSession;

const std::string DEMO_SHEETS = "*default*\nPhone list\nBalance letter\nBalance list\tsections\n";

// What a program wrote to standard output and standard error, and its exit status.
struct Ran {
  int status = -1;
  std::string output;
};

// Runs mivo_report in the folder with these words, without a shell.
Ran run_report(const std::string& folder, const std::vector<std::string>& words) {
  int out[2];
  if (::pipe(out) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close(out[0]);
    ::close(out[1]);
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv{const_cast<char*>(MIVO_REPORT_BINARY)};
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    ::execv(MIVO_REPORT_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  Ran ran;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
    ran.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) ran.status = WEXITSTATUS(status);
  return ran;
}

// The objects of one start of the program on the database, with no screen.
struct Shelf {
  explicit Shelf(const std::string& base) : store(files, sheet, list, sheets_file_name(base)) {
    sheet.start_empty_sheet();
  }
  Settings settings;
  Catalogue catalogue;
  Sheet sheet{catalogue, settings.number(NumberSetting::rg_default_flags)};
  SheetList list;
  PosixFiles files;
  SheetStore store;
};

// In a process of its own, stores "*default*" over and over, each time with
// another indent, until it is ended; it exits 1 at the first failed store.
pid_t start_storing(const std::string& base) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  Shelf shelf(base);
  shelf.store.scan_sheet_names();
  shelf.store.load_named("*default*");
  for (int n = 0;; ++n) {
    shelf.sheet.settings.indent = static_cast<std::int16_t>(n % 7);
    if (!shelf.store.store_current().ok()) ::_exit(1);
  }
}

// In a process of its own, runs `round` that many times; its exit status is
// the number of failed rounds, at most 100.
template <typename Round>
pid_t start_reading(int rounds, Round round) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  int failures = 0;
  for (int i = 0; i < rounds; ++i) {
    if (!round()) ++failures;
  }
  ::_exit(std::min(failures, 100));
}

int exit_status(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(SheetsConcurrencyE2E, ReadersNeverFindTheSheetsFileMissingWhileAnotherProgramStores) {
  DemoFolder demo;
  const std::string folder = demo.file("");
  const std::string base = demo.file("demo");
  const std::string sheets_file = demo.file("demo.rs");
  const Ran phone_list = run_report(folder, {"--sheet", "Phone list", "--output", "-", "demo", "mivo.cfg"});
  ASSERT_EQ(phone_list.status, 0) << phone_list.output;

  pid_t storer = start_storing(base);
  ASSERT_GT(storer, 0);
  // 3,000 runs of mivo_report in four processes, listing the sheets and
  // printing one of them.
  constexpr int REPORTERS = 4;
  std::vector<pid_t> reports;
  for (int i = 0; i < REPORTERS; ++i) {
    reports.push_back(start_reading(3000 / REPORTERS, [&, n = 0]() mutable {
      if (++n % 4 == 0) {
        Ran r = run_report(folder, {"--sheet", "Phone list", "--output", "-", "demo", "mivo.cfg"});
        return r.status == 0 && r.output == phone_list.output;
      }
      Ran r = run_report(folder, {"--list", "demo", "mivo.cfg"});
      return r.status == 0 && r.output == DEMO_SHEETS;
    }));
  }
  // mivo_rg's start and Load sheet: the list, then a sheet.
  pid_t loads = start_reading(20000, [&] {
    Shelf shelf(base);
    Outcome scanned = shelf.store.scan_sheet_names();
    Outcome loaded = shelf.store.load_named("Phone list");
    return scanned.message().empty() && shelf.list.count() == 4 && loaded.ok() && loaded.message().empty();
  });
  // Any program that opens the file.
  pid_t opens = start_reading(200000, [&] {
    int fd = ::open(sheets_file.c_str(), O_RDONLY);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
  });

  for (pid_t r : reports) EXPECT_EQ(exit_status(r), 0) << "failed runs of mivo_report";
  EXPECT_EQ(exit_status(loads), 0) << "failed loads";
  EXPECT_EQ(exit_status(opens), 0) << "failed opens";
  int status = 0;
  EXPECT_EQ(::waitpid(storer, &status, WNOHANG), 0) << "the stores went on all the while";
  ::kill(storer, SIGKILL);
  ::waitpid(storer, &status, 0);
  Ran listed = run_report(folder, {"--list", "demo", "mivo.cfg"});
  EXPECT_EQ(listed.output, DEMO_SHEETS);
}

// strace runs here when it is installed and may trace.
bool strace_runs() { return test::run_shell("strace -o /dev/null true 2>/dev/null").status == 0; }

// mivo_rg ended by SIGKILL, which strace sends as it enters the n-th call
// of a kind during Save: whatever it had done, the sheets file is there and
// the next program finds every sheet.
TEST(SheetsConcurrencyE2E, AKillAtEachStepOfASaveLeavesTheSheetsFileInPlace) {
  if (!strace_runs()) GTEST_SKIP() << "strace is not installed or may not trace here";
  // Save in mivo_rg; under strace when the words are given.
  auto save = [](const DemoFolder& demo, std::vector<std::string> command) {
    TmuxSession tmux;
    command.insert(command.end(), {MIVO_RG_BINARY, "demo", "mivo.cfg"});
    tmux.start(command, demo.file(""), demo.file("err"), demo.file("rc"));
    EXPECT_TRUE(tmux.wait_for_text(DemoFolder::EDITOR_HINT)) << tmux.last_capture();
    tmux.send_keys({"Escape"});
    EXPECT_TRUE(tmux.wait_for_text("Save sheet      [S]")) << tmux.last_capture();
    tmux.send_keys({"s"});
    if (command.size() == 3) {
      EXPECT_TRUE(tmux.wait_for_text(DemoFolder::EDITOR_HINT)) << tmux.last_capture();
      tmux.send_keys({"Escape", "q"});
    }
    return demo.exit_status();
  };
  DemoFolder saved;
  const std::string before = test::read_file(saved.file("demo.rs"));
  ASSERT_EQ(save(saved, {}), "0\n");
  // A store writes a line's fields in the order loading left them.
  const std::string after = test::read_file(saved.file("demo.rs"));

  const struct {
    const char* call;
    int n;
  } steps[] = {{"rename", 1}, {"rename", 2}, {"fsync", 1}, {"fsync", 2}, {"fsync", 3}};
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.call) + " no. " + std::to_string(step.n));
    DemoFolder demo;
    const std::string inject = std::string("inject=") + step.call + ":signal=SIGKILL:when=" + std::to_string(step.n);
    EXPECT_EQ(save(demo, {"strace", "-f", "-o", "/dev/null", "-e", std::string("trace=") + step.call, "-e", inject}),
              "137\n")
        << "killed by SIGKILL during the Save";
    EXPECT_TRUE(std::filesystem::is_regular_file(demo.file("demo.rs"))) << "the sheets file is there";
    const std::string stored = test::read_file(demo.file("demo.rs"));
    EXPECT_TRUE(stored == before || stored == after) << stored;
    Ran listed = run_report(demo.file(""), {"--list", "demo", "mivo.cfg"});
    EXPECT_EQ(listed.output, DEMO_SHEETS);
  }
}

}  // namespace
}  // namespace mivo
