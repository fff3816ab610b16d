// The real tools given more than a database can number: an index of
// gigabytes and a CSV file of a million rows are refused at once, with
// little memory; an index entry naming record 0 is no record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace mivo {
namespace {

using test::read_file;
using test::TempDir;

struct Measured {
  int status = -1;
  long peak_kib = 0;
  std::chrono::milliseconds took{0};
};

// Runs the program in the folder with standard output to /dev/null and
// standard error to the file; its exit status, peak memory and time.
Measured run_measured(const std::string& folder, const std::vector<std::string>& argv, const std::string& err) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    int out = ::open("/dev/null", O_WRONLY);
    int errors = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || errors < 0 || ::dup2(out, 1) < 0 || ::dup2(errors, 2) < 0 || ::chdir(folder.c_str()) != 0) {
      ::_exit(126);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  Measured m;
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  m.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  m.peak_kib = usage.ru_maxrss;
  return m;
}

TEST(LimitsE2E, AnIndexOfGigabytesIsRefusedAtOnce) {
  TempDir dir;
  test::write_database(dir.file("db"), {.fields = {"name"}, .records = {{"Ann"}, {"Bo"}}});
  // 3 GB, sparse: more entries than a database can number.
  ASSERT_EQ(::truncate(dir.file("db.x").c_str(), 3000000000L), 0);
  Measured m = run_measured(dir.path().string(), {MIVO_SELECT_BINARY, "--where", "name = Bo", "db"}, dir.file("err"));
  EXPECT_EQ(m.status, 1);
  EXPECT_EQ(read_file(dir.file("err")),
            "mivo_select: db: the index holds more than 65535 entries, more than a database can number; a "
            "database holds at most 65535 records\n");
  EXPECT_LT(m.peak_kib, 32 * 1024) << "KiB at the peak";
  EXPECT_LT(m.took, std::chrono::seconds(2));
}

TEST(LimitsE2E, ACsvFileOfAMillionRowsIsRefusedAtTheFirstRowOverTheLimit) {
  TempDir dir;
  std::string csv = "n\n";
  for (int r = 0; r < 1000000; ++r) csv += "v\n";
  test::write_file(dir.file("big.csv"), csv);
  Measured m = run_measured(dir.path().string(), {MIVO_MKDB_BINARY, "big.csv", "db"}, dir.file("err"));
  EXPECT_EQ(m.status, 1);
  EXPECT_EQ(read_file(dir.file("err")),
            "mivo_mkdb: big.csv:65537: record 65536: a database holds at most 65535 records; the rest of the file "
            "is not read\n");
  // The file's 2 MB and the rows up to the limit; all the rows would take far more.
  EXPECT_LT(m.peak_kib, 48 * 1024) << "KiB at the peak";
  EXPECT_FALSE(test::file_exists(dir.file("db.db")));
}

TEST(LimitsE2E, AnIndexEntryNamingRecord0IsNoRecord) {
  TempDir dir;
  test::write_database(dir.file("db"), {.fields = {"name"}, .records = {{"Ann"}, {"Bo"}}, .index = {1, 0, 2}});
  test::write_file(dir.file("db.rs"), test::sheet_block("*default*", {0, 72, 0, 60, 0}, {{0, 0, 1, 10, 8, "name"}}));
  test::write_file(dir.file("db.cfg"), "rg-add-cr = 0\n");
  Measured report = run_measured(dir.path().string(), {MIVO_REPORT_BINARY, "db", "db.cfg"}, dir.file("err"));
  EXPECT_EQ(report.status, 1);
  EXPECT_EQ(read_file(dir.file("err")), "mivo_report: db.rpt: Database read error\n");
  EXPECT_EQ(read_file(dir.file("db.rpt")), "Ann       \n\f") << "the header block is not printed";
  Measured select = run_measured(dir.path().string(), {MIVO_SELECT_BINARY, "db"}, dir.file("err"));
  EXPECT_EQ(select.status, 1);
  EXPECT_EQ(read_file(dir.file("err")),
            "mivo_select: db: Database read error: index entry 2 names record 0, the header block of db.db, which "
            "is no record\n");
}

}  // namespace
}  // namespace mivo
