// Tests for mivo_sheet: the demo's sheets and their templates both ways, templates written by hand as the
// sheets file then holds them and as an export gives them back, each kind of fault in a template with its
// exact message, and the command line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "mkdb/mkdb_command.h"
#include "sheet/sheet_command.h"
#include "support/fixtures.h"

namespace mivo::sheet_tool {
namespace {

using test::read_file;
using test::sheet_block;
using test::write_file;

// Runs run_sheet inside temporary directories and compares its status, its two output streams and
// the bytes of the files it leaves. World holds a one-record database built by hand, DemoWorld the
// demo's database with its sheets; both append the database's path to the words they are given and
// return an Outcome. The tables WRITTEN and FAULTS state what a template must turn into or which
// message it must give, and each of their rows runs in a World of its own, so no stored sheet
// carries over. The demo test keeps one DemoWorld throughout, because the order of sheets in the
// file changes from import to import.
const std::string DEMO_DIR = MIVO_DEMO_DIR;

// The two streams are kept apart because a template goes to out and a message to err; a test can
// then show that a successful import writes to neither.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

struct World {
  World() {
    // The names are picked for the template syntax: "first name" holds a blank, "a:b}" holds the
    // colon and the brace that end parts of a field marker. FIELDS below repeats them in this
    // order, so both must change together.
    test::write_database(base, {.fields = {"name", "first name", "balance", "a:b}"},
                                .records = {{"Hansen", "Ida", "12.5", "x"}}});
  }
  Outcome run(std::vector<std::string> words) {
    // The database goes last, after the options. Tests that need another database, or none, call
    // run_sheet themselves.
    words.push_back(base);
    std::ostringstream out;
    std::ostringstream err;
    int status = run_sheet(words, out, err, posix, false);
    return {status, out.str(), err.str()};
  }
  // Imports the text as the template file "t.sheet", with the words before it.
  Outcome import(const std::string& text, std::vector<std::string> words = {}) {
    // The same file is written over on each call, so several imports in one World each see their
    // own text.
    write_file(file, text);
    // The option and its file go in front: with {"--replace"} the command line becomes --import,
    // the file, --replace, then the database.
    words.insert(words.begin(), {"--import", file});
    return run(words);
  }

  // The members are initialised in the order they are declared, and the paths below call
  // dir.file(), so dir has to stay first. The constructor's body runs after them and can rely on
  // base.
  test::TempDir dir;
  std::string base = dir.file("db");
  // Importing creates this file. A test can therefore take its absence as proof that nothing was
  // stored.
  std::string sheets = dir.file("db.rs");
  std::string layout = dir.file("db.rs.layout");
  std::string file = dir.file("t.sheet");
  PosixFiles posix;
};

// The block of the sheet of that name in a sheets file's text: its marker
// line up to the next one.
std::string block_of(const std::string& text, const std::string& name) {
  // The line end belongs to the marker, so that looking for "S" does not find a sheet whose name
  // merely begins with S.
  const std::string marker = "\x01" + name + "\n";
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) return {};
  // The search starts one past the marker's own \x01. For the last sheet it finds nothing, and
  // npos - at is still larger than what remains, so substr takes the text to its end. A block that
  // held \x01 in one of its texts would be cut short there.
  return text.substr(at, text.find('\x01', at + 1) - at);
}

struct DemoSheet {
  const char* name;
  const char* file;
};
constexpr DemoSheet DEMO_SHEETS[] = {{"*default*", "default.sheet"},
                                     {"Phone list", "phone-list.sheet"},
                                     {"Balance letter", "balance-letter.sheet"},
                                     {"Balance list", "balance-list.sheet"}};

// The demo's database made from its CSV file, with its sheets and layout file.
struct DemoWorld {
  DemoWorld() {
    std::ostringstream out;
    std::ostringstream err;
    // A constructor cannot use ASSERT, which returns from the function, so a failure here is
    // recorded and the test goes on.
    EXPECT_EQ(mkdb::run_mkdb({DEMO_DIR + "/customers.csv", base}, out, err, posix, false), mkdb::EXIT_DONE)
        << err.str();
    write_file(base + ".rs", read_file(DEMO_DIR + "/demo.rs"));
    write_file(base + ".rs.layout", read_file(DEMO_DIR + "/demo.rs.layout"));
  }
  Outcome run(std::vector<std::string> words) {
    words.push_back(base);
    std::ostringstream out;
    std::ostringstream err;
    int status = run_sheet(words, out, err, posix, false);
    return {status, out.str(), err.str()};
  }

  test::TempDir dir;
  std::string base = dir.file("demo");
  PosixFiles posix;
};

TEST(SheetCommandTest, EachDemoSheetIsItsShippedTemplateAndTheTemplateStoresItByteForByte) {
  DemoWorld demo;
  // Read from the demo's own directory and not from the copies, which the imports below rewrite.
  const std::string sheets = read_file(DEMO_DIR + "/demo.rs");
  const std::string layout = read_file(DEMO_DIR + "/demo.rs.layout");
  for (const DemoSheet& s : DEMO_SHEETS) {
    SCOPED_TRACE(s.name);
    const std::string shipped = read_file(DEMO_DIR + "/" + s.file);
    Outcome exported = demo.run({"--export", s.name});
    EXPECT_EQ(exported.status, EXIT_DONE) << exported.err;
    EXPECT_EQ(exported.err, "");
    EXPECT_EQ(exported.out, shipped);

    // The sheet is already in the copied file, so without --replace the import would be refused.
    Outcome imported = demo.run({"--import", DEMO_DIR + "/" + s.file, "--replace"});
    EXPECT_EQ(imported.status, EXIT_DONE) << imported.err;
    EXPECT_EQ(imported.out + imported.err, "");
    // Save sheet's rule: the sheet stored comes first, the others follow.
    const std::string stored = read_file(demo.base + ".rs");
    // rfind with position 0 can match at the start alone, so this asks whether the file begins
    // with the sheet's marker.
    EXPECT_EQ(stored.rfind("\x01" + std::string(s.name) + "\n", 0), 0u);
    // Compared by block and not as a whole file, since storing a sheet moves it to the front.
    EXPECT_EQ(block_of(stored, s.name), block_of(sheets, s.name));
    // The layout file is compared whole: storing a sheet back unchanged must not reorder or
    // rewrite any of it.
    EXPECT_EQ(read_file(demo.base + ".rs.layout"), layout);
    EXPECT_EQ(demo.run({"--export", s.name}).out, shipped);
  }
  // Inside the loop a sheet is checked right after its own import. This second pass shows that the
  // later imports left the earlier blocks as they were.
  for (const DemoSheet& s : DEMO_SHEETS) {
    EXPECT_EQ(block_of(read_file(demo.base + ".rs"), s.name), block_of(sheets, s.name)) << s.name;
  }
}

// A template written by hand, the block and layout part the sheets file
// and the layout file then hold, and the template an export gives of it.
struct Written {
  const char* about;
  std::string text;
  // A field is given to sheet_block as column, line, kind, length, flags and text, with column and
  // line counted from 0. Kind 0 is a literal, kind 1 a database field. In the first case "Dear "
  // takes columns 0 to 4, the field of length 8 starts at 5, ", " at 13 and name at 15. Name ends
  // before 21, and the blank after it puts balance at 22 without a field of its own.
  std::string block;
  std::string part;  // the layout file's text; empty for none
  // An export spells out settings the template left to their defaults, in a fixed order, so this
  // often differs from the text that was imported.
  std::string exported;
};

const std::string HEAD = "# A sheet for mivo_sheet --import: see mivo_sheet(1)\nsheet S\n";
// The values a template gets when its header is silent. They match the numbers {4, 72, 0, 60, 0}
// in the blocks below: indent, width, spacing and page size, with the last 0 standing for
// repeat-records yes.
const std::string PLAIN_SETTINGS = "indent 4\nwidth 72\nspacing 0\npage-size 60\nrepeat-records yes\n";
// In the blocks these two flags together are 24: fill adds 8 and trim adds 16, while an offset
// goes in as its own number. So "fill offset 2" on top of a header's trim gives 8 + 16 + 2 = 26,
// and no-trim on that same header leaves 0.
const std::string DEFAULT_FLAGS = "field-flags fill trim\nliteral-flags fill trim\n";

const Written WRITTEN[] = {
    {"a blank between text and a field is the text's own; between two fields, columns between",
     "sheet S\n\nDear {first name:8}, {name:6} {balance:4}\n",
     sheet_block("S", {4, 72, 0, 60, 0},
                 {{0, 0, 0, 5, 24, "Dear "},
                  {5, 0, 1, 8, 24, "first name"},
                  {13, 0, 0, 2, 24, ", "},
                  {15, 0, 1, 6, 24, "name"},
                  {22, 0, 1, 4, 24, "balance"}}),
     "", HEAD + PLAIN_SETTINGS + DEFAULT_FLAGS + "\nDear {first name:8}, {name:6} {balance:4}\n"},
    {"two blanks end a text; blank lines are empty sheet lines; settings in any order",
     "width 40\nsheet S\nindent 0\n\n\nTo  pay {balance:6}\n",
     sheet_block("S", {0, 40, 0, 60, 0},
                 {{0, 1, 0, 2, 24, "To"}, {4, 1, 0, 4, 24, "pay "}, {8, 1, 1, 6, 24, "balance"}}),
     "", HEAD + "indent 0\nwidth 40\nspacing 0\npage-size 60\nrepeat-records yes\n" + DEFAULT_FLAGS +
             "\n\nTo  pay {balance:6}\n"},
    {"flags from the header and each field's own; quoted texts; braces doubled",
     "sheet S\nfield-flags trim\nliteral-flags fill\n\n{{x}} {\"  a\\\"b \"} {name:3 fill offset 2}{balance:2 no-trim}\n",
     sheet_block("S", {4, 72, 0, 60, 0},
                 {{0, 0, 0, 4, 8, "{x} "},
                  {4, 0, 0, 6, 8, "  a\"b "},
                  {11, 0, 1, 3, 26, "name"},
                  {14, 0, 1, 2, 0, "balance"}}),
     "", HEAD + PLAIN_SETTINGS + "field-flags none\nliteral-flags fill\n" +
             "\n{{x}} {\"  a\\\"b \"} {name:3 fill trim offset 2}{balance:2}\n"},
    {"a field's name with the marker's own characters; a literal's control byte",
     "sheet S\n\n{a\\:b\\}:3 flags 96}{\"\\x07\":4}\n",
     sheet_block("S", {4, 72, 0, 60, 0}, {{0, 0, 1, 3, 96, "a:b}"}, {3, 0, 0, 4, 24, "\x07"}}),
     "", HEAD + PLAIN_SETTINGS + DEFAULT_FLAGS + "\n{a\\:b\\}:3 flags 96}{\"\\x07\":4}\n"},
    {"the sheets file's order of a line's fields",
     "sheet S\nfield-order right-to-left\nfield-order 2 2 1 3\n\nA {name:4}\n{name:2} {balance:2} B\n",
     sheet_block("S", {4, 72, 0, 60, 0},
                 {{2, 0, 1, 4, 24, "name"},
                  {0, 0, 0, 2, 24, "A "},
                  {3, 1, 1, 2, 24, "balance"},
                  {0, 1, 1, 2, 24, "name"},
                  {5, 1, 0, 2, 24, " B"}}),
     "", HEAD + PLAIN_SETTINGS + DEFAULT_FLAGS + "field-order right-to-left\nfield-order 2 2 1 3\n" +
             "\nA {name:4}\n{name:2} {balance:2} B\n"},
    {"sections, a group, formats and computed values through the layout file",
     "sheet S\ngroup 1 name\nline 1 group-header 1\nline 3 group-footer 1\n\n{name:6}\n  {balance:8 right "
     "decimals 2}\n{=count:3} {=sum balance:8 right thousands ,}\n",
     sheet_block("S", {4, 72, 0, 60, 0},
                 {{0, 0, 1, 6, 24, "name"},
                  {2, 1, 1, 8, 24, "balance"},
                  {0, 2, 0, 3, 24, "cou"},
                  {4, 2, 0, 8, 24, "sum bala"}}),
     "sheet S\ncheck 8f1c2b2c7f5e5e79\ngroup 1 name\nline 1 group-header 1\nline 3 group-footer 1\n"
     "field 2 3 right decimals 2\nfield 3 1 count group 1\nfield 3 5 sum balance group 1 right thousands ,\n",
     HEAD + PLAIN_SETTINGS + DEFAULT_FLAGS + "group 1 name\nline 1 group-header 1\nline 3 group-footer 1\n" +
         "\n{name:6}\n  {balance:8 right decimals 2}\n{=count group 1:3} {=sum balance group 1:8 right thousands ,}\n"},
    {"labels across, lines left out when empty and fields that close up",
     "sheet S\nwidth 30\nacross 3\nstep 32\nstart 5\ncopies 2\nhide-empty 2,4\n\n{first name:10 close-up}{\" \"}{name:10}\n"
     "{balance:8}\n",
     sheet_block("S", {4, 30, 0, 60, 0},
                 {{0, 0, 1, 10, 24, "first name"},
                  {10, 0, 0, 1, 24, " "},
                  {11, 0, 1, 10, 24, "name"},
                  {0, 1, 1, 8, 24, "balance"}}),
     "sheet S\ncheck 0000000000000000\nhide-empty 2,4\nacross 3\nstep 32\nstart 5\ncopies 2\nfield 1 1 close-up\n",
     HEAD + "indent 4\nwidth 30\nspacing 0\npage-size 60\nrepeat-records yes\n" + DEFAULT_FLAGS +
         "hide-empty 2,4\nacross 3\nstep 32\nstart 5\ncopies 2\n\n{first name:10 close-up}{\" \"}{name:10}\n"
         "{balance:8}\n"},
};

TEST(SheetCommandTest, TemplatesWrittenByHandAreStoredAsTheySayAndExportAsTheSameSheet) {
  for (const Written& w : WRITTEN) {
    SCOPED_TRACE(w.about);
    World world;
    Outcome imported = world.import(w.text);
    // Stops the test here, as the files and the export below mean nothing after a refused import.
    ASSERT_EQ(imported.status, EXIT_DONE) << imported.err;
    EXPECT_EQ(imported.out + imported.err, "");
    EXPECT_EQ(read_file(world.sheets), w.block);
    // A missing layout file counts as empty, so a case with no part also passes when no such file
    // was written.
    std::string part = test::file_exists(world.layout) ? read_file(world.layout) : "";
    // The comment the layout file starts with.
    if (part.starts_with("#")) part.erase(0, part.find('\n') + 1);
    if (w.part.find("check ") != std::string::npos) {
      // The check is the block's: compared apart from its digits.
      ASSERT_EQ(part.size(), w.part.size()) << part;
      // "sheet S" and its line end are 8 bytes, so the check line starts at byte 8. Both sides
      // drop that line's text and keep what is before and after it. The sizes were compared first,
      // so a check of another length still fails.
      EXPECT_EQ(part.substr(0, 8) + part.substr(part.find('\n', 8)),
                w.part.substr(0, 8) + w.part.substr(w.part.find('\n', 8)));
    } else {
      EXPECT_EQ(part, w.part);
    }
    Outcome exported = world.run({"--export", "S"});
    EXPECT_EQ(exported.status, EXIT_DONE) << exported.err;
    // The export is compared with the normal form, and below it is imported again: block and
    // second export must both come out unchanged, which shows the normal form loses nothing.
    EXPECT_EQ(exported.out, w.exported);
    // The export stores the very same sheet again.
    Outcome again = world.import(exported.out, {"--replace"});
    EXPECT_EQ(again.status, EXIT_DONE) << again.err;
    EXPECT_EQ(read_file(world.sheets), w.block);
    EXPECT_EQ(world.run({"--export", "S"}).out, w.exported);
  }
}

// A template that does not read, and the message: the file, the line and
// the column, the line's text and a caret under the place.
struct Fault {
  std::string text;
  // Line and column count from 1. The template's line is shown after two blanks, so the caret has
  // column + 1 blanks before it: column 8 puts it after 9. A control byte is shown escaped, as
  // \x09 for a tab.
  std::string message;  // after "mivo_sheet: <file>:"
};

// The end of the message for an unknown field, listing the names World's constructor gives its
// database, in the database's order.
const std::string FIELDS = "; its fields are \"name\", \"first name\", \"balance\", \"a:b}\"";

const Fault FAULTS[] = {
    // The header.
    {"sheet S\nwidht 5\n\n", "2:1: \"widht\" is not a setting of a template\n  widht 5\n  ^\n"},
    {"sheet S\nindent x\n\n", "2:8: indent is a whole number from -32768 to 32767\n  indent x\n         ^\n"},
    {"sheet S\nwidth 1\nwidth 2\n\n", "3:1: width is given twice\n  width 2\n  ^\n"},
    {"sheet S\nrepeat-records maybe\n\n",
     "2:16: repeat-records is yes or no\n  repeat-records maybe\n                 ^\n"},
    {"sheet\n\n", "1:6: a sheet needs a name\n  sheet\n       ^\n"},
    {"sheet " + std::string(32, 'n') + "\n\n",
     "1:7: a sheet's name is at most 31 bytes\n  sheet " + std::string(32, 'n') + "\n        ^\n"},
    {"sheet S\nfield-flags fill crop\n\n",
     "2:13: the flags are fill, trim and offset 1 to 3, or none\n  field-flags fill crop\n              ^\n"},
    {"sheet S\nfield-order 1 1 1\n\n{name:2}{balance:3}\n",
     "2:13: line 1 has 2 fields: field-order names each of them once\n  field-order 1 1 1\n              ^\n"},
    {"sheet S\ngroup 1 nme\n\n", "2:9: no field \"nme\" in the database" + FIELDS + "\n  group 1 nme\n          ^\n"},
    {"sheet S\ngroup 4 name\n\n", "2:7: a group level is 1, 2 or 3\n  group 4 name\n        ^\n"},
    {"sheet S\nline 1 footer\n\n",
     "2:8: not a section: report-header, page-header, group-header N, body, group-footer N, page-footer, "
     "report-footer\n  line 1 footer\n         ^\n"},
    {"sheet S\nlines 1\n\n",
     "2:8: not a section: report-header, page-header, group-header N, body, group-footer N, page-footer, "
     "report-footer\n  lines 1\n         ^\n"},
    {"sheet S\nlines 2-1 body\n\n",
     "2:7: lines are 1 to 60, as the status line counts them\n  lines 2-1 body\n        ^\n"},
    // The picture.
    {"sheet S\n\n{nme:10}\n", "3:2: no field \"nme\" in the database" + FIELDS + "\n  {nme:10}\n   ^\n"},
    {"sheet S\n\n{name}\n", "3:6: the field's length comes after a colon: {name:12}\n  {name}\n       ^\n"},
    {"sheet S\n\nab {name:10\n", "3:4: this { of a field is not closed by a } on its line\n  ab {name:10\n     ^\n"},
    {"sheet S\n\nab } x\n",
     "3:4: a } that closes no field: the character } is written }}\n  ab } x\n     ^\n"},
    {"sheet S\n\n{\"abc:3}\n", "3:2: this quoted text is not closed by a \"\n  {\"abc:3}\n   ^\n"},
    {"sheet S\n\n{\"abc\" 3}\n",
     "3:8: after a quoted text come a colon and the length, or the closing }\n  {\"abc\" 3}\n         ^\n"},
    {"sheet S\n\n{\"a\\x4\"}\n", "3:4: \\x is followed by two hexadecimal digits\n  {\"a\\x4\"}\n     ^\n"},
    {"sheet S\n\n{\"a\\x0a\"}\n",
     "3:4: a text holds no \\x00 or \\x0a: the sheets file could not keep it\n  {\"a\\x0a\"}\n     ^\n"},
    {"sheet S\n\n{:4}\n",
     "3:2: a field is a database field's name, a quoted text or = and a computed value, before the colon\n"
     "  {:4}\n   ^\n"},
    {"sheet S\n\n{name:-3}\n", "3:7: the length after the colon is a number from 0 to 32767\n  {name:-3}\n        ^\n"},
    {"sheet S\n\n{name:4 offset 5}\n", "3:9: offset is 0 to 3\n  {name:4 offset 5}\n          ^\n"},
    {"sheet S\n\n{name:5 rigth}\n", "3:9: \"rigth\" is not a setting of a field\n  {name:5 rigth}\n          ^\n"},
    {"sheet S\n\n{name:5 decimals 99}\n", "3:1: decimals are 0 to 30\n  {name:5 decimals 99}\n  ^\n"},
    {"sheet S\n\n{\"x\":1 right}\n", "3:1: a literal text takes no format\n  {\"x\":1 right}\n  ^\n"},
    {"sheet S\n\n\tx\n", "3:1: a tab: a sheet line's columns are counted in blanks, so write blanks\n  \\x09x\n  ^\n"},
    {"sheet S\n\na\x01z\n",
     "3:2: a control character: in a quoted text it is written \\x01, as {\"\\x01\"}\n  a\\x01z\n   ^\n"},
    {"sheet S\n\n" + std::string(32768, 'x') + "\n", "3:32769: the line reaches past column 32767\n  " +
                                                         std::string(32768, 'x') + "\n  " + std::string(32768, ' ') +
                                                         "^\n"},
    // Computed values.
    {"sheet S\n\n{=summ balance:5}\n",
     "3:3: \"summ\" is not a computed value: they are page, page-count, date, time, number, count, sum, min, max, "
     "average\n  {=summ balance:5}\n    ^\n"},
    {"sheet S\n\n{=sum:5}\n", "3:3: sum takes a database field: {=sum balance:12}\n  {=sum:5}\n    ^\n"},
    {"sheet S\n\n{=sum balanc:5}\n",
     "3:7: no field \"balanc\" in the database" + FIELDS + "\n  {=sum balanc:5}\n        ^\n"},
    {"sheet S\n\n{=sum first name:5}\n",
     "3:7: no field \"first\" in the database" + FIELDS + "\n  {=sum first name:5}\n        ^\n"},
    {"sheet S\n\n{=count:4 group 1}\n",
     "3:11: what a value counts over goes with it, before the colon: {=count group 1:4}\n"
     "  {=count:4 group 1}\n            ^\n"},
    {"sheet S\n\n{name:4 sum}\n",
     "3:9: a value the report computes is a field of its own: {=page:2}\n  {name:4 sum}\n          ^\n"},
    {"sheet S\n\n{=count group 1:4}\n",
     "3:1: No such group: give it a key in the report layout\n  {=count group 1:4}\n  ^\n"},
    {"sheet S\n" + std::string(61, '\n') + "x\n", "63:1: a sheet has 60 lines: this is the 61st\n  x\n  ^\n"},
};

TEST(SheetCommandTest, EachFaultOfATemplateIsToldAtItsPlaceAndNothingIsStored) {
  for (const Fault& f : FAULTS) {
    // Cut to 80 bytes because one of the templates has a line of 32,768 characters.
    SCOPED_TRACE(f.text.substr(0, 80));
    World world;
    Outcome r = world.import(f.text);
    EXPECT_EQ(r.status, EXIT_REFUSED);
    EXPECT_EQ(r.err, "mivo_sheet: " + world.file + ":" + f.message);
    EXPECT_EQ(r.out, "");
    // The message alone would not show this: a template read halfway must leave no sheets file
    // behind.
    EXPECT_FALSE(test::file_exists(world.sheets));
  }
}

// The steps build on one another in a single World: S is stored, a second S is refused, the same
// template goes in as T, and then S is replaced. Each expected file follows from the one before
// it.
TEST(SheetCommandTest, ANameThereIsReplacedOnlyWithReplaceAndNameChoosesAnother) {
  World w;
  const std::string first = "sheet S\n\n{name:4}\n";
  ASSERT_EQ(w.import(first).status, EXIT_DONE);
  const std::string stored = read_file(w.sheets);
  Outcome again = w.import("sheet S\n\n{balance:4}\n");
  EXPECT_EQ(again.status, EXIT_REFUSED);
  EXPECT_EQ(again.err, "mivo_sheet: " + w.sheets + ": sheet \"S\" not stored: a sheet of that name is there: "
                                                   "--replace replaces it\n");
  // A refusal must leave the file as it was, byte for byte.
  EXPECT_EQ(read_file(w.sheets), stored);

  EXPECT_EQ(w.import("sheet S\n\n{balance:4}\n", {"--name", "T"}).status, EXIT_DONE);
  // --name wins over the template's own sheet line, so the block is called T. A new sheet goes in
  // front of those already there.
  EXPECT_EQ(read_file(w.sheets), sheet_block("T", {4, 72, 0, 60, 0}, {{0, 0, 1, 4, 24, "balance"}}) + stored);
  EXPECT_EQ(w.import("sheet S\n\n{balance:4}\n", {"--replace"}).status, EXIT_DONE);
  // The replaced S moves to the front and its old block is gone; T, which was first, now follows.
  EXPECT_EQ(read_file(w.sheets), sheet_block("S", {4, 72, 0, 60, 0}, {{0, 0, 1, 4, 24, "balance"}}) +
                                     sheet_block("T", {4, 72, 0, 60, 0}, {{0, 0, 1, 4, 24, "balance"}}));

  // This template starts with the blank line that ends a header, so the header is empty and
  // nothing names the sheet.
  Outcome nameless = w.import("\n{name:4}\n");
  EXPECT_EQ(nameless.status, EXIT_REFUSED);
  EXPECT_EQ(nameless.err,
            "mivo_sheet: " + w.file + ": the template has no sheet line naming the sheet: give --name\n");
}

TEST(SheetCommandTest, ASheetsFileFullOfSheetsTakesNoNewOne) {
  World w;
  std::string blocks;
  // Sixteen sheets fill the file. The blocks need no fields, since it is their number that counts.
  for (int i = 0; i < 16; ++i) blocks += sheet_block("s" + std::to_string(i), {4, 72, 0, 60, 0});
  write_file(w.sheets, blocks);
  Outcome r = w.import("sheet S\n\n{name:4}\n");
  EXPECT_EQ(r.status, EXIT_REFUSED);
  EXPECT_EQ(r.err, "mivo_sheet: " + w.sheets + ": sheet \"S\" not stored: Too many sheets for this database\n");
  EXPECT_EQ(read_file(w.sheets), blocks);
  // Replacing a sheet does not raise the number, so it still works when the file is full.
  EXPECT_EQ(w.import("sheet s3\n\n{name:4}\n", {"--replace"}).status, EXIT_DONE);
}

// These sheets are written straight into the sheets file, because an import could not produce
// them.
TEST(SheetCommandTest, ASheetThatNoTemplateCanSayIsRefusedByExport) {
  const struct {
    std::vector<test::FieldLine> fields;
    std::string why;
  } cases[] = {
      {{{0, 0, 1, 5, 24, "name"}, {3, 0, 1, 5, 24, "balance"}}, "two fields overlap, at line 1, column 4"},
      {{{-2, 0, 1, 5, 24, "name"}}, "a field starts before the sheet's first column, at line 1, column -1"},
      {{{0, 3, 7, 5, 24, "name"}}, "a field at line 4, column 1 is of a kind this version does not know (7)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    World w;
    write_file(w.sheets, sheet_block("S", {4, 72, 0, 60, 0}, c.fields));
    Outcome r = w.run({"--export", "S"});
    EXPECT_EQ(r.status, EXIT_REFUSED);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "mivo_sheet: " + w.sheets + ": sheet \"S\" cannot be written as a template: " + c.why + "\n");
  }
  World w;
  // World's database has no field "street", so the sheet is sound in itself but does not fit this
  // database.
  write_file(w.sheets, sheet_block("S", {4, 72, 0, 60, 0}, {{0, 0, 1, 5, 24, "street"}}));
  Outcome r = w.run({"--export", "S"});
  EXPECT_EQ(r.status, EXIT_REFUSED);
  EXPECT_EQ(r.err, "mivo_sheet: " + w.sheets + ": sheet \"S\" uses the field \"street\", which " + w.base +
                       ".db does not have\n");
  // A text that found no room in the sheet as it loaded would be lost.
  write_file(w.sheets, sheet_block("S", {4, 72, 0, 60, 0}, {{0, 0, 0, 9000, 24, std::string(9000, 'x')}}));
  r = w.run({"--export", "S"});
  EXPECT_EQ(r.status, EXIT_REFUSED);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "mivo_sheet: " + w.sheets +
                       ": sheet \"S\": Not enough memory to save string: not written as a template\n");
  // The file holds S alone at this point, as each write_file above replaced the whole of it.
  r = w.run({"--export", "T"});
  EXPECT_EQ(r.status, EXIT_REFUSED);
  EXPECT_EQ(r.err, "mivo_sheet: " + w.sheets + ": no sheet \"T\"\n");
}

TEST(SheetCommandTest, TheCommandLineIsReadAsEveryToolReadsIt) {
  World w;
  const std::string usage =
      "Usage: mivo_sheet [--export NAME] [--import FILE] [--name NAME] [--replace] database\n";
  const struct {
    // World::run adds the database, so the empty list is a command line with a database and no
    // option, not an empty one.
    std::vector<std::string> words;
    std::string err;
  } wrong[] = {
      {{}, "mivo_sheet: give either --export NAME or --import FILE\n" + usage},
      {{"--export", "S", "--import", "f"}, "mivo_sheet: give either --export NAME or --import FILE\n" + usage},
      {{"--export", "S", "--replace"}, "mivo_sheet: --name and --replace go with --import\n" + usage},
  };
  for (const auto& c : wrong) {
    Outcome r = w.run(c.words);
    // A command line that makes no sense has a status of its own, apart from EXIT_REFUSED for one
    // that reads well but cannot be carried out.
    EXPECT_EQ(r.status, EXIT_USAGE);
    EXPECT_EQ(r.err, c.err);
  }
  std::ostringstream out;
  std::ostringstream err;
  // Called directly because World::run would add a database, and neither --help nor --version
  // needs one.
  EXPECT_EQ(run_sheet({"--help"}, out, err, w.posix, false), EXIT_DONE);
  // The help goes on after the usage lines, so just its beginning is compared.
  EXPECT_EQ(out.str().rfind(usage, 0), 0u) << out.str();
  std::ostringstream version;
  EXPECT_EQ(run_sheet({"--version"}, version, err, w.posix, false), EXIT_DONE);
  EXPECT_EQ(version.str(), "mivo_sheet " MIVO_VERSION "\n");
  // A database that does not open is named with the tools' words.
  std::ostringstream none;
  EXPECT_EQ(run_sheet({"--export", "S", w.dir.file("none")}, out, none, w.posix, false), EXIT_REFUSED);
  // The reason after the file's name is left open; the test holds to the name, with its .db
  // ending.
  EXPECT_EQ(none.str().rfind("mivo_sheet: " + w.dir.file("none") + ".db: ", 0), 0u) << none.str();
  // A file far larger than any template is not read past its bound.
  Outcome large = w.import("sheet S\n\n" + std::string(1024 * 1024, 'x'));
  EXPECT_EQ(large.status, EXIT_REFUSED);
  EXPECT_EQ(large.err, "mivo_sheet: " + w.file + ": a template is at most 1048576 bytes\n");
  // A template that cannot be read.
  Outcome unread = w.run({"--import", w.dir.file("missing.sheet")});
  EXPECT_EQ(unread.status, EXIT_REFUSED);
  EXPECT_EQ(unread.err.rfind("mivo_sheet: " + w.dir.file("missing.sheet") + ": cannot read the template", 0), 0u)
      << unread.err;
}

}  // namespace
}  // namespace mivo::sheet_tool
