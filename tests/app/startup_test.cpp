// Tests for start-up: the order of the checks, their messages and exit codes.
#include "app/app.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "support/memory_terminal.h"
#include "support/fake_platform.h"
#include "support/fixtures.h"

namespace mivo {
namespace {

using test::DatabaseSpec;
using test::FakePlatform;
using test::TempDir;
using test::write_database;
using test::write_file;

// Gives each test a folder of its own with a valid config file and a database of one record, so a
// test need only break the one thing it is about. The members are public because the spoil
// functions below reach them through a StartupTest&, which protected access would not allow from a
// derived test class.
class StartupTest : public ::testing::Test {
 public:
  // Also called again within a test to put spoiled files back, so it must write the same paths
  // each time.
  void SetUp() override {
    base = dir.file("db");
    config = dir.file("mivo.cfg");
    write_file(config, "show-hints = 1\n");
    write_database(base, DatabaseSpec{.fields = {"name", "city"}, .records = {{"Ann", "Oslo"}}});
  }

  // Each call starts a new App, but the terminal and platform carry over: their state can be
  // examined after the run, and error output from an earlier run must be cleared first.
  int run(std::vector<std::string> args) {
    App app(term, platform);
    return app.run(args);
  }

  TempDir dir;
  std::string base;
  std::string config;
  MemoryTerminal term;
  FakePlatform platform;
};

TEST_F(StartupTest, EachFailureEndsWithItsMessage) {
  const struct {
    const char* what;
    std::function<void(StartupTest&)> spoil;
    std::string message;
  } cases[] = {
      {"config missing", [](StartupTest& t) { std::filesystem::remove(t.config); }, "error in config file"},
      {"config line in error", [](StartupTest& t) { write_file(t.config, "bogus = 1\n"); }, "error in config file"},
      {"config read before the database",
       [](StartupTest& t) {
         // With both files spoiled, the config message must win; this pins the order of the two
         // checks.
         write_file(t.config, "bogus = 1\n");
         std::filesystem::remove(t.base + ".db");
       },
       "error in config file"},
      {"database missing", [](StartupTest& t) { std::filesystem::remove(t.base + ".db"); }, "could not open database"},
      {"database of 1023 bytes",
       [](StartupTest& t) { write_file(t.base + ".db", test::header_block({"a"}).substr(0, 1023)); },
       "corrupt database"},
      {"header without field lines", [](StartupTest& t) { write_file(t.base + ".db", std::string(1024, 'x')); },
       "corrupt database"},
      {"index missing", [](StartupTest& t) { std::filesystem::remove(t.base + ".x"); }, "missing index"},
      {"tag file missing", [](StartupTest& t) { std::filesystem::remove(t.base + ".tg"); }, "missing tag file"},
      {"tag file of 511 bytes", [](StartupTest& t) { write_file(t.base + ".tg", std::string(511, '\0')); },
       "invalid tag file"},
      {"header and tag file of two imports",
       [](StartupTest& t) {
         // The two marks differ in their last digit only. The first fills bytes 1000 to 1023, the
         // end of the 1024-byte header; the second starts right after the tag file's first 512
         // bytes.
         test::put_bytes(t.base + ".db", 1000, "MIVO-GEN0000000000000002");
         test::put_bytes(t.base + ".tg", 512, "MIVO-GEN0000000000000001");
       },
       "corrupt database"},
  };
  for (const auto& c : cases) {
    // Undoes the previous case. Without it the config file removed by the first case would stay
    // missing, and later cases would stop at that error.
    SetUp();
    c.spoil(*this);
    platform.error_output.clear();
    EXPECT_EQ(run({base, config}), 1) << c.what;
    EXPECT_EQ(platform.error_output, "MIVO_RG: " + c.message + "\r\n") << c.what;
  }
}

TEST_F(StartupTest, WrongArgumentCountsGiveTheUsage) {
  // None, one and three arguments: the counts around the two that are accepted.
  const std::vector<std::vector<std::string>> cases = {{}, {"db"}, {"db", "cfg", "extra"}};
  for (const auto& args : cases) {
    platform.error_output.clear();
    EXPECT_EQ(run(args), 1) << args.size() << " arguments";
    EXPECT_EQ(platform.error_output, "MIVO_RG: Usage: mivo_rg database config-file\r\n");
  }
}

TEST_F(StartupTest, AFatalErrorLeavesTheScreenClearedInGreyOnBlack) {
  // Dirties the screen first, so that blanks and attribute 0x07 afterwards can only come from the
  // program's own clearing.
  term.set_attribute(0x4E);
  term.move(3, 3);
  term.put_text("leftover");
  EXPECT_EQ(run({}), 1);
  EXPECT_EQ(term.text({3, 3, 0, 12}), "             |\n");
  EXPECT_EQ(term.attr_at(0, 0), 0x07);
  // The last cell of the 80 by 25 screen, so the clearing must reach the far corner.
  EXPECT_EQ(term.attr_at(79, 24), 0x07);
  EXPECT_EQ(term.releases(), 1);
}

// Files that throw, as the library does when memory runs out, once the
// sheets file is opened.
class ThrowingFiles : public PosixFiles {
 public:
  explicit ThrowingFiles(std::function<void()> raise) : raise_(std::move(raise)) {}
  Opened open_read(const std::string& path) override {
    // Other paths go to the real files, so start-up gets past the config and database before the
    // exception strikes.
    if (path.ends_with(".rs")) raise_();
    return PosixFiles::open_read(path);
  }

 private:
  std::function<void()> raise_;
};

// Whatever is thrown, the terminal is given back cleared in grey on black
// and the program ends with a message and exit code 1.
TEST_F(StartupTest, AnExceptionOfAnyKindGivesTheTerminalBackAndEndsWithAMessage) {
  // The three cases need separate handling: bad_alloc gets a fixed message, another standard
  // exception shows its own text, and an int has no text to show.
  const struct {
    const char* what;
    std::function<void()> raise;
    std::string message;
  } cases[] = {
      {"memory ran out", [] { throw std::bad_alloc(); }, "out of memory"},
      {"a library failure", [] { throw std::length_error("basic_string::append"); }, "basic_string::append"},
      {"something else", [] { throw 42; }, "unexpected failure"},
  };
  for (const auto& c : cases) {
    // A new terminal for each case keeps the count of releases at one; the local platform hides
    // the fixture's.
    MemoryTerminal fresh;
    FakePlatform platform;
    ThrowingFiles files(c.raise);
    platform.use_files(files);
    App app(fresh, platform);
    EXPECT_EQ(app.run({base, config}), 1) << c.what;
    EXPECT_EQ(platform.error_output, "MIVO_RG: " + c.message + "\r\n") << c.what;
    EXPECT_EQ(fresh.releases(), 1) << c.what;
    EXPECT_EQ(fresh.attr_at(40, 12), 0x07) << c.what;
  }
}

// The message must reach the error output even though no screen was ever available.
TEST_F(StartupTest, ATerminalThatCannotStartEndsAtOnce) {
  term.fail_init();
  EXPECT_EQ(run({base, config}), 1);
  EXPECT_EQ(platform.error_output, "MIVO_RG: cannot initialise terminal\r\n");
}

TEST_F(StartupTest, AcceptsAHeaderOfExactly1024BytesAndALongTagFile) {
  // One byte more than the 1023 refused above, so this is the shortest header accepted.
  write_file(base + ".db", test::header_block({"a"}));
  // Longer than 512 bytes: extra length is no error.
  write_file(base + ".tg", std::string(600, '\x01'));
  term.push_keys("<Esc>q");
  EXPECT_EQ(run({base, config}), 0) << platform.error_output;
  EXPECT_EQ(platform.error_output, "");
  EXPECT_EQ(term.releases(), 1);
}

}  // namespace
}  // namespace mivo
