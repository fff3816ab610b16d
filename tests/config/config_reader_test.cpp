// Tests for the configuration file syntax.
#include "config/config_reader.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace mivo {
namespace {

using test::TempDir;
using test::write_file;

// Writes small configuration files to a temporary folder, runs read_config on them and checks the
// failure it returns, the settings it fills and the report it can be given. The helper read serves
// the tests that look at failure and settings alone; those on the report call read_config
// themselves, as the helper passes none. A line in error and an unreadable file both fail the
// reading, while a value that does not suit its key draws just a warning and is still taken.
// Several tests rely on show-hints being 1 in fresh Settings to see that a line was not applied.
struct ConfigCase {
  const char* what;
  std::string file;
  Failure result;
};

// How the reading went: Failure::none, Failure::invalid at a line in error,
// Failure::unavailable when the file cannot be read.
Failure read(const std::string& bytes, Settings& s) {
  TempDir dir;
  write_file(dir.file("cfg"), bytes);
  PosixFiles files;
  // The values land in the caller's Settings, so a second call with the same object starts from
  // what the first one left there.
  return read_config(files, dir.file("cfg"), s).failure();
}

// DONE includes files with doubtful values: "zoom-mode = yes" reads as 0 with a warning, and the
// reading still succeeds.
constexpr Failure DONE = Failure::none;
constexpr Failure LINE_IN_ERROR = Failure::invalid;
// Also the result for a file that opens well but holds a line above CONFIG_LINE_LIMIT.
constexpr Failure UNREADABLE = Failure::unavailable;

TEST(ReadConfig, AcceptsOrRejectsLines) {
  // A key starts in the first column and must be followed by a blank or a tab, with a "="
  // somewhere after it. So "zoom-mode junk = 1" passes and "zoom-mode= 1" does not. An empty line
  // is skipped, but one made of blanks is an error.
  const ConfigCase cases[] = {
      {"blank separated", "zoom-mode = 1\n", DONE},
      {"tab separated", "zoom-mode\t=\t1\n", DONE},
      {"key joined to =", "zoom-mode= 1\n", LINE_IN_ERROR},
      {"no =", "zoom-mode 1\n", LINE_IN_ERROR},
      {"unknown key", "show-hints = 1\nno-such = 1\nzoom-mode = 1\n", LINE_IN_ERROR},
      {"comment in column 0", "# zoom-mode = 1\n", DONE},
      {"comment after blanks", "  # comment\n", LINE_IN_ERROR},
      {"blank line", "  \n", LINE_IN_ERROR},
      {"empty line", "\n\nzoom-mode = 1\n", DONE},
      {"junk between key and =", "zoom-mode junk = 1\n", DONE},
      {"empty value", "rg-view-command =\n", DONE},
      {"CR LF line ends", "zoom-mode = 1\r\nshow-hints = 0\r\n", DONE},
      {"empty file", "", DONE},
      {"key in upper case", "ZOOM-MODE = 1\n", LINE_IN_ERROR},
  };
  for (const ConfigCase& c : cases) {
    // Fresh for each case, so that no case sees values stored by an earlier one.
    Settings s;
    EXPECT_EQ(read(c.file, s), c.result) << c.what;
  }
}

TEST(ReadConfig, StoresValuesByType) {
  Settings s;
  ASSERT_EQ(read("rg-default-flags = 0x18\n"
                 "rg-add-cr = yes\n"
                 "color-alert = light-grey\n"
                 "color-menutext = yellow/red\n"
                 "border-chars = \"++++-|\"\n"
                 "rg-view-command = /usr/bin/less   \n"
                 "zoom-mode = 1\n"
                 "zoom-mode = 0\n",
                 s),
            DONE);
  // 0x18 is 16 + 8 = 24.
  EXPECT_EQ(s.number(NumberSetting::rg_default_flags), 24);
  EXPECT_EQ(s.number(NumberSetting::rg_add_cr), 0);
  // A foreground without a background is no colour, so the fallback 7 (grey on black) is stored
  // and the file is still accepted.
  EXPECT_EQ(s.colour(ColourSetting::alert), 7);
  EXPECT_EQ(s.colour(ColourSetting::menu_text), 0x46);
  EXPECT_EQ(s.text(TextSetting::border_chars), "++++-|");
  EXPECT_EQ(s.text(TextSetting::rg_view_command), "/usr/bin/less   ");  // trailing blanks belong to the value
  EXPECT_EQ(s.number(NumberSetting::zoom_mode), 0);                       // the last line wins
}

// The opening quote alone decides. If the value starts with one, its last character goes too,
// whatever it is: "/usr/bin/less without a closing quote loses its final s. A value that starts
// otherwise keeps its quotes, as a"b" does.
TEST(ReadConfig, QuotesDropTheFirstAndLastCharacter) {
  const struct {
    const char* line;
    const char* value;
  } cases[] = {
      {"rg-view-command = \"/usr/bin/less\"\n", "/usr/bin/less"},
      {"rg-view-command = \"/usr/bin/less\n", "/usr/bin/les"},
      {"rg-view-command = \"\"\n", ""},
      {"rg-view-command = \"\n", ""},
      {"rg-view-command = a\"b\"\n", "a\"b\""},
  };
  for (const auto& c : cases) {
    Settings s;
    ASSERT_EQ(read(c.line, s), DONE) << c.line;
    EXPECT_EQ(s.text(TextSetting::rg_view_command), c.value) << c.line;
  }
}

TEST(ReadConfig, CarriageReturnsAreDroppedEverywhere) {
  Settings s;
  // One carriage return stands inside the value and one before the line end; both must go.
  ASSERT_EQ(read("rg-view-command = /usr/\rbin/less\r\n", s), DONE);
  EXPECT_EQ(s.text(TextSetting::rg_view_command), "/usr/bin/less");
}

TEST(ReadConfig, ALastLineWithoutLineEndIsIgnored) {
  Settings s;
  ASSERT_EQ(read("zoom-mode = 1\nshow-hints = 0", s), DONE);
  EXPECT_EQ(s.number(NumberSetting::zoom_mode), 1);
  // The unfinished "show-hints = 0" is dropped without a failure, so the default 1 stands.
  EXPECT_EQ(s.number(NumberSetting::show_hints), 1);
}

TEST(ReadConfig, VeryLongLinesAreReadWhole) {
  Settings s;
  ASSERT_EQ(read("rg-view-command = " + std::string(10000, 'v') + "\nzoom-mode = 1\n", s), DONE);
  // The stored text is cut to 257 characters, but the whole line is consumed: the next check would
  // fail if the rest of it were taken for a line of its own.
  EXPECT_EQ(s.text(TextSetting::rg_view_command), std::string(257, 'v'));
  EXPECT_EQ(s.number(NumberSetting::zoom_mode), 1);
  // With 10004 bytes the line is within the limit, so the fault is its unknown key and not its
  // length.
  EXPECT_EQ(read(std::string(10000, 'k') + " = 1\n", s), LINE_IN_ERROR);
}

TEST(ReadConfig, ALineLongerThanTheLimitIsTheFilesError) {
  // "show-hints = 1" and blanks: a valid line of any length.
  auto line_of = [](std::size_t length) {
    // The length counts the bytes before the line end. It must be at least 14, the size of the
    // setting itself, or the unsigned subtraction below wraps round to a huge count.
    std::string line = "show-hints = 0";
    return line + std::string(length - line.size(), ' ') + "\n";
  };
  Settings s;
  // The limit is inclusive: a line of exactly CONFIG_LINE_LIMIT bytes is read and applied.
  ASSERT_EQ(read(line_of(CONFIG_LINE_LIMIT), s), DONE);
  EXPECT_EQ(s.number(NumberSetting::show_hints), 0);
  // A second object is needed because s already holds 0, which would hide whether the overlong
  // line had been applied.
  Settings t;
  EXPECT_EQ(read(line_of(CONFIG_LINE_LIMIT + 1), t), UNREADABLE);
  EXPECT_EQ(t.number(NumberSetting::show_hints), 1);
}

TEST(ReadConfig, TheReportSaysWhichLineIsInErrorAndWhatIsExpected) {
  const struct {
    const char* what;
    std::string file;
    int line;
    const char* text;
  } cases[] = {
      {"a misspelt key", "show-hints = 1\ncolr-alert = red/blue\n", 2,
       "colr-alert: no such key; did you mean color-alert?"},
      {"a key in upper case", "ZOOM-MODE = 1\n", 1, "ZOOM-MODE: no such key; the keys are listed in mivo_rg(1)"},
      {"a key joined to =", "# a comment\nrg-add-cr=0\n", 2,
       "rg-add-cr: no blank or tab between the key and \"=\"; write \"rg-add-cr = 0\""},
      {"joined, with a blank in the value", "rg-view-command=/usr/bin/less -R\n", 1,
       "rg-view-command: no blank or tab between the key and \"=\"; write \"rg-view-command = /usr/bin/less -R\""},
      {"no =", "zoom-mode 1\n", 1, "zoom-mode: no \"=\" after the key; write \"zoom-mode = value\""},
      {"a word alone", "zoom\n", 1, "\"zoom\" is no setting; a line is \"key = value\""},
      {"a comment after blanks", "  # comment\n", 1,
       "the line starts with a blank or a tab; a key, and a \"#\" comment, start in the first column"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_file(dir.file("cfg"), c.file);
    PosixFiles files;
    Settings s;
    ConfigReport report;
    EXPECT_EQ(read_config(files, dir.file("cfg"), s, &report).failure(), LINE_IN_ERROR) << c.what;
    // Stops the test here if there is no error, since the checks below dereference the optional.
    ASSERT_TRUE(report.error.has_value()) << c.what;
    EXPECT_EQ(report.error->line, c.line) << c.what;
    EXPECT_EQ(report.error->text, c.text) << c.what;
  }
}

TEST(ReadConfig, TheReportSaysWhyTheFileCouldNotBeRead) {
  TempDir dir;
  PosixFiles files;
  Settings s;
  ConfigReport missing;
  EXPECT_EQ(read_config(files, dir.file("missing"), s, &missing).failure(), UNREADABLE);
  ASSERT_TRUE(missing.error.has_value());
  EXPECT_EQ(missing.error->line, 0);
  EXPECT_EQ(missing.error->text, "No such file or directory");
  ConfigReport folder;
  EXPECT_EQ(read_config(files, dir.path().string(), s, &folder).failure(), UNREADABLE);
  // Falling back to an empty ConfigProblem makes a missing error fail the comparison instead of
  // dereferencing an empty optional.
  EXPECT_EQ(folder.error.value_or(ConfigProblem{}).text, "Is a directory");
  write_file(dir.file("long"), "show-hints = 0\n" + std::string(CONFIG_LINE_LIMIT + 1, 'x') + "\n");
  ConfigReport long_line;
  EXPECT_EQ(read_config(files, dir.file("long"), s, &long_line).failure(), UNREADABLE);
  EXPECT_EQ(long_line.error.value_or(ConfigProblem{}).line, 2);
  EXPECT_EQ(long_line.error.value_or(ConfigProblem{}).text, "the line is longer than 1048576 bytes");
}

TEST(ReadConfig, ValuesThatDoNotReadAsTheirKeyExpectsAreWarnedOfAndTaken) {
  TempDir dir;
  write_file(dir.file("cfg"), "zoom-mode = yes\n"
                              "show-hints = 1 \n"                // blanks after a number are no fault
                              "rg-add-cr = 70000\n"
                              "rg-default-flags = 0x1f\n"
                              "show-warnings = 0x8000\n"         // 16 bits in hexadecimal
                              "color-alert = light-purple/red\n"
                              "color-menutext = grey/light-blue\n"
                              "color-background = light-grey/blue\n"
                              "border-chars = " + std::string(40, '#') + "\n"
                              "rg-view-command = /usr/bin/less\n");
  PosixFiles files;
  Settings s;
  ConfigReport report;
  ASSERT_EQ(read_config(files, dir.file("cfg"), s, &report).failure(), DONE);
  EXPECT_FALSE(report.error.has_value());
  std::vector<std::string> warnings;
  // Joining number and text lets one comparison cover the line, the wording and the order of the
  // warnings.
  for (const ConfigProblem& w : report.warnings) warnings.push_back(std::to_string(w.line) + ": " + w.text);
  const std::string colour_expected =
      " is no colour, which is foreground/background, each black, blue, green, cyan, red, magenta, yellow or grey, "
      "\"light-\" before the foreground; read as grey/black";
  const std::string number_expected = " is no number from -32768 to 32767 (0x0 to 0xFFFF, upper-case digits); read as ";
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "1: zoom-mode: \"yes\"" + number_expected + "0",
                          "3: rg-add-cr: \"70000\"" + number_expected + "4464",
                          "4: rg-default-flags: \"0x1f\"" + number_expected + "1",
                          "6: color-alert: \"light-purple/red\"" + colour_expected,
                          "7: color-menutext: \"grey/light-blue\"" + colour_expected,
                          "9: border-chars: the value has 40 bytes, of which the first 31 are kept",
                      }));
  // The values are taken as ever.
  EXPECT_EQ(s.number(NumberSetting::rg_default_flags), 1);
  EXPECT_EQ(s.colour(ColourSetting::alert), 7);
  // 0x8000 is 32768, which as a signed 16-bit number is -32768; it draws no warning because
  // hexadecimal may use all 16 bits.
  EXPECT_EQ(s.number(NumberSetting::show_warnings), -32768);
}

TEST(ReadConfig, AMissingFileIsUnreadable) {
  TempDir dir;
  PosixFiles files;
  Settings s;
  // The report is optional: without one the failure must come out the same.
  EXPECT_EQ(read_config(files, dir.file("missing"), s).failure(), UNREADABLE);
  // Nor is anything but a regular file read: a device of endless bytes, a folder.
  EXPECT_EQ(read_config(files, "/dev/zero", s).failure(), UNREADABLE);
  // POSIX lets a folder be opened for reading, so a successful open does not yet prove a readable
  // file.
  EXPECT_EQ(read_config(files, dir.path().string(), s).failure(), UNREADABLE);
}

}  // namespace
}  // namespace mivo
