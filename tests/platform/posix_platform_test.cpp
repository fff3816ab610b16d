// Tests for running programs and reading the environment.
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/fixtures.h"

namespace mivo {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

std::string script(const TempDir& dir, const std::string& name, const std::string& body) {
  std::string path = dir.file(name);
  write_file(path, "#!/bin/sh\n" + body);
  chmod(path.c_str(), 0755);
  return path;
}

TEST(PosixPlatform, RunsTheExactPathWithItsArguments) {
  TempDir dir;
  std::string out = dir.file("args");
  std::string path = script(dir, "record", "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + out + "'\nexit 0\n");
  PosixPlatform platform;
  EXPECT_EQ(platform.run_program(path, {"one two", "x;y"}), 0);
  EXPECT_EQ(read_file(out), "[one two][x;y]");
}

TEST(PosixPlatform, ReportsExitStatusAndFailureToStart) {
  TempDir dir;
  PosixPlatform platform;
  EXPECT_EQ(platform.run_program(script(dir, "fail", "exit 3\n"), {}), 3);
  EXPECT_EQ(platform.run_program(dir.file("missing"), {}), -1);
  // No search of PATH and no shell: a bare name or a command with options does not start.
  EXPECT_EQ(platform.run_program("true", {}), -1);
  EXPECT_EQ(platform.run_program("/bin/true -x", {}), -1);
}

TEST(PosixPlatform, ReadsTheEnvironment) {
  setenv("MIVO_TEST_VARIABLE", "value", 1);
  unsetenv("MIVO_TEST_MISSING");
  PosixPlatform platform;
  EXPECT_EQ(platform.environment("MIVO_TEST_VARIABLE"), "value");
  EXPECT_EQ(platform.environment("MIVO_TEST_MISSING"), std::nullopt);
}

}  // namespace
}  // namespace mivo
