// Tests that stores made by several processes on one sheets file at the same
// time lose no sheet: each process stores sheets of its own names as fast as
// it can, all starting together.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "store_world.h"

namespace mivo {
namespace {

constexpr int PROCESSES = 3;
constexpr int STORES_EACH = 40;

std::string sheet_name(int process, int n) { return "p" + std::to_string(process) + "s" + std::to_string(n); }

// A process of its own that waits until the write end of the pipe `start` is
// closed, then stores its sheets one after another; its exit status is the
// number of stores that reported a failure.
pid_t start_storing(const std::string& sheets_file, int process, const int (&start)[2]) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::close(start[1]);
  char byte;
  (void)!::read(start[0], &byte, 1);
  // The objects of one start of the program on the database.
  Settings settings;
  Catalogue catalogue;
  Sheet sheet{catalogue, settings.number(NumberSetting::rg_default_flags)};
  SheetList list;
  PosixFiles files;
  SheetStore store(files, sheet, list, sheets_file);
  sheet.start_empty_sheet();
  int failures = 0;
  for (int n = 0; n < STORES_EACH; ++n) {
    sheet.name = sheet_name(process, n);
    sheet.settings.indent = static_cast<std::int16_t>(n);
    if (!store.store_current().ok()) ++failures;
  }
  ::_exit(failures);
}

TEST(TwoInstancesTest, OverlappingStoresOfSeveralProcessesKeepEverySheet) {
  test::StoreWorld w;
  test::write_file(w.sheets_file, test::sheet_block("*default*", {4, 72, 0, 60, 0}));
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> processes;
  for (int p = 0; p < PROCESSES; ++p) processes.push_back(start_storing(w.sheets_file, p, start));
  ::close(start[1]);  // all of them begin now
  ::close(start[0]);
  for (int p = 0; p < PROCESSES; ++p) {
    int status = -1;
    ASSERT_EQ(::waitpid(processes[static_cast<std::size_t>(p)], &status, 0), processes[static_cast<std::size_t>(p)]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "process " << p << " saw a store fail";
  }

  w.scan();
  const std::string file = w.sheets_bytes();
  std::vector<std::string> lost;
  for (int p = 0; p < PROCESSES; ++p) {
    for (int n = 0; n < STORES_EACH; ++n) {
      if (file.find("\x01" + sheet_name(p, n) + "\n") == std::string::npos) lost.push_back(sheet_name(p, n));
    }
  }
  if (file.find("\x01*default*\n") == std::string::npos) lost.push_back("*default*");
  EXPECT_TRUE(lost.empty()) << lost.size() << " sheets lost, the first " << lost.front();
  // The last sheet of each loads as stored.
  for (int p = 0; p < PROCESSES; ++p) {
    w.load(sheet_name(p, STORES_EACH - 1));
    EXPECT_EQ(w.sheet.settings.indent, STORES_EACH - 1) << w.message();
  }
}

}  // namespace
}  // namespace mivo
