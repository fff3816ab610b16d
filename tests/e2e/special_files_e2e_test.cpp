// The real binary where a FIFO or a folder stands in place of one of its
// files: the message a missing file of that kind gets, at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "support/fixtures.h"
#include "support/tmux.h"

namespace mivo {
namespace {

using test::TempDir;
using test::TmuxSession;
using test::wait_for_file;

TEST(SpecialFilesE2E, AFifoOrAFolderInPlaceOfAFileIsRefusedAtOnce) {
  struct Case {
    const char* file;
    bool fifo;  // else a folder
    const char* message;
  };
  const Case cases[] = {
      {"db.cfg", true, "error in config file"}, {"db.db", true, "could not open database"},
      {"db.x", true, "missing index"},          {"db.x", false, "missing index"},
      {"db.tg", true, "missing tag file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.fifo ? " as a FIFO" : " as a folder"));
    TempDir dir;
    test::write_database(dir.file("db"), test::DatabaseSpec{.fields = {"name"}, .records = {{"Ann"}}});
    test::write_file(dir.file("db.cfg"), "show-hints = 1\n");
    std::filesystem::remove(dir.file(c.file));
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(dir.file(c.file).c_str(), 0600), 0);
    } else {
      std::filesystem::create_directory(dir.file(c.file));
    }
    TmuxSession tmux;
    tmux.start({MIVO_RG_BINARY, "db", "db.cfg"}, dir.path().string(), dir.file("err"), dir.file("rc"));
    // Short: the program used to wait in open() for good.
    EXPECT_EQ(wait_for_file(dir.file("rc"), std::chrono::milliseconds(3000)), "1\n");
    EXPECT_EQ(test::read_file(dir.file("err")), std::string("MIVO_RG: ") + c.message + "\r\n");
  }
}

}  // namespace
}  // namespace mivo
