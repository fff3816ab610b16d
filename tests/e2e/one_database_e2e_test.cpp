// Several real programs on one database at once, and the real tools ended at
// every step of their change or given a read that fails: every report is
// that of the old database or of the new one, never a mixture, and the next
// run puts the change in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/demo_folder.h"
#include "support/fixtures.h"
#include "support/tmux.h"

namespace mivo {
namespace {

using test::DemoFolder;
using test::read_file;
using test::shell_quote;

// How many times each pair of programs runs at once.
constexpr int ROUNDS = 200;

// The words of a command line, quoted for the shell.
std::string words(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) line += " " + shell_quote(a);
  return line;
}

const std::vector<std::string> ELMBRIDGE = {"--where", "city = Elmbridge", "--sort", "phone"};
const std::vector<std::string> RICH = {"--where", "balance > 500", "--sort", "phone:desc"};
const std::vector<std::string> NORTHWICK = {"--where", "city = Northwick", "--sort", "phone"};

// The demo folder with a second CSV file: 30 of the customers in the other
// order, tagged 1 to 20 on import, so that files of the two imports put
// together show.
struct Folder {
  Folder() {
    const std::string csv = read_file(std::string(MIVO_DEMO_DIR) + "/customers.csv");
    std::vector<std::string> lines;
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string other = lines[0] + "\n";
    for (std::size_t r = 30; r >= 1; --r) other += lines[r] + "\n";
    test::write_file(demo.file("a.csv"), csv);
    test::write_file(demo.file("b.csv"), other);
  }

  // A shell command line run in the folder.
  test::CommandResult sh(const std::string& command) const {
    return test::run_shell("cd " + shell_quote(demo.file("")) + " && " + command);
  }
  std::string report() const {
    test::CommandResult r = sh(REPORT + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
  }
  // The files a run may leave beside the database's own.
  std::vector<std::string> left_over() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(demo.file(""))) {
      std::string name = entry.path().filename().string();
      if (name.find('+') != std::string::npos || name.find(".tmp-") != std::string::npos) names.push_back(name);
    }
    return names;
  }

  DemoFolder demo;
  const std::string MKDB = shell_quote(MIVO_MKDB_BINARY);
  const std::string SELECT = shell_quote(MIVO_SELECT_BINARY);
  const std::string REPORT =
      shell_quote(MIVO_REPORT_BINARY) + " --sheet 'Phone list' --output - demo mivo.cfg";
};

// The report after these command lines, run one after another on a fresh demo.
std::string report_after(const std::vector<std::string>& commands) {
  Folder f;
  for (const std::string& c : commands) {
    test::CommandResult r = f.sh(c + " 2>&1 >/dev/null");
    EXPECT_EQ(r.status, 0) << c << ": " << r.output;
  }
  return f.report();
}

// What each round's output files of one kind may hold: the files whose names
// begin with the prefix, and the texts allowed in them.
struct Outputs {
  std::string prefix;
  std::set<std::string> allowed;
};

// Runs the body ROUNDS times in the folder with $i the round, R a function
// that writes the report to standard output, M and S the tools. The body
// writes what it reads into files named by `outputs`' prefixes, a line of
// exit statuses to "status", and messages to "errs". Checks every output
// against what its kind allows, every status line against `statuses`, and
// that nothing was said or left behind.
void run_rounds(const Folder& f, const std::string& body, const std::vector<Outputs>& outputs,
                const std::string& statuses) {
  const std::string script = "M=" + f.MKDB + "\nS=" + f.SELECT + "\nR() { " + f.REPORT +
                             "; }\ni=0\nwhile [ $i -lt " + std::to_string(ROUNDS) + " ]; do\n" + body +
                             "\ni=$((i + 1))\ndone\n";
  test::write_file(f.demo.file("rounds.sh"), script);
  test::CommandResult run = f.sh("sh rounds.sh 2>&1");
  ASSERT_EQ(run.status, 0) << run.output;
  for (const Outputs& o : outputs) {
    int read = 0;
    int unexpected = 0;
    for (const auto& entry : std::filesystem::directory_iterator(f.demo.file(""))) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(o.prefix, 0) != 0) continue;
      ++read;
      const std::string out = read_file(entry.path().string());
      if (o.allowed.count(out) == 0 && unexpected++ == 0) {
        ADD_FAILURE() << name << " holds none of the allowed texts:\n" << out;
      }
    }
    EXPECT_GE(read, ROUNDS) << o.prefix;
    EXPECT_EQ(unexpected, 0) << "of the " << read << " files " << o.prefix << "*";
  }
  std::istringstream lines(read_file(f.demo.file("status")));
  int failed = 0;
  for (std::string line; std::getline(lines, line);) failed += line == statuses ? 0 : 1;
  EXPECT_EQ(failed, 0) << "rounds whose programs did not all exit 0";
  EXPECT_EQ(read_file(f.demo.file("errs")), "");
  EXPECT_EQ(f.left_over(), std::vector<std::string>{});
}

TEST(OneDatabaseE2E, TwoImportsAtOnce) {
  Folder f;
  const std::string a = report_after({f.MKDB + " a.csv demo"});
  const std::string b = report_after({f.MKDB + " --tag 1-20 b.csv demo"});
  ASSERT_NE(a, b);
  run_rounds(f,
             "$M a.csv demo >/dev/null 2>>errs & p=$!\n"
             "$M --tag 1-20 b.csv demo >/dev/null 2>>errs & q=$!\n"
             "wait $p; s=$?; wait $q; t=$?\n"
             "R >out.$i 2>>errs; echo \"$s $t $?\" >>status",
             {{"out.", {a, b}}}, "0 0 0");
}

TEST(OneDatabaseE2E, ReportsDuringASelect) {
  Folder f;
  const std::string elmbridge = report_after({f.SELECT + words(ELMBRIDGE) + " demo"});
  const std::string rich = report_after({f.SELECT + words(RICH) + " demo"});
  ASSERT_NE(elmbridge, rich);
  ASSERT_NE(std::count(elmbridge.begin(), elmbridge.end(), '\n'), std::count(rich.begin(), rich.end(), '\n'))
      << "the two selections tag as many records: their files put together would not show";
  // Each round selects the other one, with three reports at the same time;
  // before the first, the rich are selected.
  ASSERT_EQ(f.sh(f.SELECT + words(RICH) + " demo >/dev/null").status, 0);
  run_rounds(f,
             "if [ $((i % 2)) = 0 ]; then $S" + words(ELMBRIDGE) + " demo >/dev/null 2>>errs & p=$!\n"
             "else $S" + words(RICH) + " demo >/dev/null 2>>errs & p=$!; fi\n"
             "R >out.$i.1 2>>errs & a=$!; R >out.$i.2 2>>errs & b=$!; R >out.$i.3 2>>errs; r=$?\n"
             "wait $a; r=\"$r $?\"; wait $b; r=\"$r $?\"; wait $p; echo \"$? $r\" >>status",
             {{"out.", {elmbridge, rich}}}, "0 0 0 0");
}

TEST(OneDatabaseE2E, TwoSelectsAtOnceFollowEachOther) {
  Folder f;
  const std::string elmbridge = report_after({f.SELECT + words(ELMBRIDGE) + " demo"});
  const std::string rich = report_after({f.SELECT + words(RICH) + " demo"});
  // The whole index after both, one after the other: the last one's records
  // first, then the other's, then the rest in the file's order.
  const std::string print = " --print demo";
  const std::string elmbridge_last = [&] {
    Folder g;
    g.sh(g.SELECT + words(RICH) + " demo >/dev/null && " + g.SELECT + words(ELMBRIDGE) + " demo >/dev/null");
    return g.sh(g.SELECT + print).output;
  }();
  const std::string rich_last = [&] {
    Folder g;
    g.sh(g.SELECT + words(ELMBRIDGE) + " demo >/dev/null && " + g.SELECT + words(RICH) + " demo >/dev/null");
    return g.sh(g.SELECT + print).output;
  }();
  ASSERT_NE(elmbridge_last, rich_last);
  // Every round starts from the import's index and tags.
  ASSERT_EQ(f.sh("cp demo.x start.x && cp demo.tg start.tg").status, 0);
  run_rounds(f,
             "cp start.x demo.x && cp start.tg demo.tg\n"
             "$S" + words(ELMBRIDGE) + " demo >/dev/null 2>>errs & p=$!\n"
             "$S" + words(RICH) + " demo >/dev/null 2>>errs & q=$!\n"
             "wait $p; s=$?; wait $q; t=$?\n"
             "R >out.$i 2>>errs; r=$?; $S" + print + " >all.$i 2>>errs; echo \"$s $t $r $?\" >>status",
             {{"out.", {elmbridge, rich}}, {"all.", {elmbridge_last, rich_last}}}, "0 0 0 0");
}

TEST(OneDatabaseE2E, AnImportDuringASelect) {
  Folder f;
  const std::string imported = report_after({f.MKDB + " --tag 1-20 b.csv demo"});
  const std::string selected = report_after({f.MKDB + " --tag 1-20 b.csv demo", f.SELECT + words(NORTHWICK) + " demo"});
  ASSERT_NE(imported, selected);
  run_rounds(f,
             "$M --tag 1-20 b.csv demo >/dev/null 2>>errs & p=$!\n"
             "$S" + words(NORTHWICK) + " demo >/dev/null 2>>errs & q=$!\n"
             "wait $p; s=$?; wait $q; t=$?\n"
             "R >out.$i 2>>errs; echo \"$s $t $?\" >>status",
             {{"out.", {imported, selected}}}, "0 0 0");
}

// strace, which ends a program or fails a call of it where asked; nothing
// when it is not installed or may not trace here.
bool strace_works() {
  return test::run_shell("strace -f -o /dev/null true >/dev/null 2>&1").status == 0;
}
// Runs strace with these words; the sanitizers' leak check, which cannot
// work under ptrace, is left out for the program it traces.
std::string strace(const std::string& words) {
  return "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -qq " + words;
}
constexpr const char* NO_STRACE =
    "strace is not installed or may not trace here (Debian: apt-get install strace); the kill and EIO tests "
    "need it";

// The calls at which a run is ended: every one that changes the folder or
// forces a file to the disk.
constexpr const char* STEPS = "rename,renameat,renameat2,unlink,unlinkat,fsync,fdatasync";

// How many of each of those calls the command line makes in the folder.
std::map<std::string, int> steps_of(const Folder& f, const std::string& command) {
  f.sh(strace("-o steps.log -e trace=" + std::string(STEPS) + " " + command) + " >/dev/null 2>&1");
  std::map<std::string, int> steps;
  std::istringstream log(read_file(f.demo.file("steps.log")));
  for (std::string line; std::getline(log, line);) {
    if (line.find('(') != std::string::npos) ++steps[line.substr(0, line.find('('))];
  }
  return steps;
}

// Ends the command line with SIGKILL at each of its steps in turn (strace
// counts each call apart), on a fresh folder made by `prepare`; each time,
// what a reader then prints must be `before` or `after`, and `command` run
// again must give `after` and leave nothing behind. A command that changes
// the database again each time it runs names with `again_after` the one
// that follows where a reader found `after`, and must change nothing a
// report shows.
void end_at_every_step(const std::vector<std::string>& prepare, const std::string& command, const std::string& before,
                       const std::string& after, const std::string& again_after = "") {
  std::map<std::string, int> steps;
  {
    Folder f;
    for (const std::string& p : prepare) ASSERT_EQ(f.sh(p + " >/dev/null 2>&1").status, 0) << p;
    steps = steps_of(f, command);
  }
  ASSERT_GE(steps.size(), 2u) << command;
  std::set<std::string> seen;
  for (const auto& [call, count] : steps) {
    for (int n = 1; n <= count; ++n) {
      const std::string where = command + ", killed at " + call + " " + std::to_string(n);
      Folder f;
      for (const std::string& p : prepare) ASSERT_EQ(f.sh(p + " >/dev/null 2>&1").status, 0) << p;
      test::CommandResult killed = f.sh(strace("-o /dev/null -e trace=" + call + " -e inject=" + call +
                                               ":signal=KILL:when=" + std::to_string(n) + " " + command) +
                                        " >/dev/null 2>&1");
      EXPECT_EQ(killed.status, 128 + 9) << where;
      const std::string read = f.report();
      if (read == before) {
        seen.insert("before");
      } else {
        EXPECT_EQ(read, after) << where;
        seen.insert("after");
      }
      const bool changed = read != before && !again_after.empty();
      test::CommandResult again = f.sh((changed ? again_after : command) + " 2>&1 >/dev/null");
      EXPECT_EQ(again.status, 0) << where << ": " << again.output;
      EXPECT_EQ(again.output, "") << where;
      EXPECT_EQ(f.report(), after) << where;
      EXPECT_EQ(f.left_over(), std::vector<std::string>{}) << where;
    }
  }
  EXPECT_EQ(seen, (std::set<std::string>{"before", "after"})) << command;
}

TEST(OneDatabaseE2E, ASelectEndedAtAnyStepLeavesTheOldSelectionOrTheNew) {
  if (!strace_works()) GTEST_SKIP() << NO_STRACE;
  Folder f;
  const std::string rich = report_after({f.SELECT + words(RICH) + " demo"});
  const std::string elmbridge = report_after({f.SELECT + words(RICH) + " demo", f.SELECT + words(ELMBRIDGE) + " demo"});
  end_at_every_step({f.SELECT + words(RICH) + " demo"}, f.SELECT + words(ELMBRIDGE) + " demo", rich, elmbridge);
}

TEST(OneDatabaseE2E, AnImportEndedAtAnyStepLeavesTheOldDatabaseOrTheNew) {
  if (!strace_works()) GTEST_SKIP() << NO_STRACE;
  Folder f;
  const std::string a = f.report();
  const std::string b = report_after({f.MKDB + " --tag 1-20 b.csv demo"});
  end_at_every_step({}, f.MKDB + " --tag 1-20 b.csv demo", a, b);
}

TEST(OneDatabaseE2E, AnAppendEndedAtAnyStepLeavesTheOldDatabaseOrTheNew) {
  if (!strace_works()) GTEST_SKIP() << NO_STRACE;
  Folder f;
  const std::string a = f.report();
  // The 30 customers of b.csv after the 40 of the demo, five of them tagged;
  // once they are there, adding a file without records changes nothing a
  // report shows.
  const std::string append = f.MKDB + " --append --tag 1-5 b.csv demo";
  const std::string b = report_after({append});
  ASSERT_NE(a, b);
  end_at_every_step({"(head -1 a.csv >none.csv)"}, append, a, b, f.MKDB + " --append none.csv demo");
}

TEST(OneDatabaseE2E, AReadOfTheOldTagFileThatFailsFailsTheSelectAndChangesNothing) {
  if (!strace_works()) GTEST_SKIP() << NO_STRACE;
  const auto files_of = [](const Folder& f) {
    std::vector<std::string> bytes;
    for (const char* name : {"demo.db", "demo.x", "demo.tg"}) bytes.push_back(read_file(f.demo.file(name)));
    return bytes;
  };
  std::vector<std::string> selected;
  int reads = 0;
  {
    Folder f;
    ASSERT_EQ(f.sh(f.SELECT + words(ELMBRIDGE) + " demo >/dev/null").status, 0);
    selected = files_of(f);
  }
  {
    Folder f;
    test::CommandResult counted = f.sh(strace("-o reads.log -P demo.tg -e trace=read " + f.SELECT +
                                              words(ELMBRIDGE) + " demo") + " >/dev/null 2>&1; grep -c . reads.log");
    reads = std::stoi(counted.output);
  }
  ASSERT_GE(reads, 3);
  for (int n = 1; n <= reads; ++n) {
    const std::string where = "EIO at read " + std::to_string(n) + " of demo.tg";
    Folder f;
    const std::vector<std::string> before = files_of(f);
    test::CommandResult r = f.sh(strace("-o /dev/null -P demo.tg -e trace=read -e inject=read:error=EIO:when=" +
                                        std::to_string(n) + " " + f.SELECT + words(ELMBRIDGE) + " demo") +
                                 " 2>&1 >/dev/null | grep -v '^strace: '");
    // Either the run failed and said why, and the database is as it was, or
    // the read that failed was not needed and the run made the selection whole.
    if (files_of(f) == before) {
      EXPECT_NE(r.output, "") << where << ": the run said nothing";
    } else {
      EXPECT_EQ(files_of(f), selected) << where << ": " << r.output;
      EXPECT_EQ(r.output, "") << where;
    }
    EXPECT_EQ(f.left_over(), std::vector<std::string>{}) << where;
    // Every tool still opens the database.
    EXPECT_EQ(f.sh(f.SELECT + " --print demo >/dev/null 2>&1").status, 0) << where;
  }
}

}  // namespace
}  // namespace mivo
