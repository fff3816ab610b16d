// Reading a sheet template into a sheet.
#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "sheet/computed_words.h"
#include "store/layout_file.h"
#include "store/sheet_list.h"
#include "store/sheet_template.h"
#include "store/template_words.h"
#include "text/characters.h"

namespace mivo {
namespace {

namespace words = template_words;

// The UTF-8 byte order mark that some editors put in front of a text. The reader takes it off
// before it splits lines, or it would become part of the first keyword. Bytes of the first line
// are then counted from behind it.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// Columns and lengths are stored as std::int16_t, and make_field() casts to that type without a
// test, so this bound has to hold before an item gets there.
constexpr int COLUMN_MOST = 32767;
// The layout file names a field's place by columns of at most four digits.
constexpr int FORMATTED_COLUMN_MOST = 9998;

constexpr std::string_view NO_NAME = "a sheet needs a name";
// The number in this text is written by hand, while sheet_name_refusal() tests SHEET_NAME_LONGEST:
// change the two together.
constexpr std::string_view NAME_TOO_LONG = "a sheet's name is at most 31 bytes";
constexpr std::string_view NAME_WITH_CONTROL = "a sheet's name holds no control characters";

constexpr std::string_view CONTROL_IN_SETTING = "a control character: a setting holds none";
constexpr std::string_view TAB_IN_LINE = "a tab: a sheet line's columns are counted in blanks, so write blanks";
// Begins with a blank because the setting's keyword is put in front: "width is a whole number from
// -32768 to 32767".
constexpr std::string_view TWO_NUMBERS = " is a whole number from -32768 to 32767";
constexpr std::string_view YES_OR_NO = "repeat-records is yes or no";
constexpr std::string_view BAD_FLAGS = "the flags are fill, trim and offset 1 to 3, or none";
constexpr std::string_view BAD_ORDER =
    "field-order is right-to-left, or a sheet line and then the places of its fields, counted from 1 left to right, "
    "in the order of the sheets file";
// The 60 and the 61st are written out here, but the test is on SHEET_LINES, so a change of that
// constant has to be made here too.
constexpr std::string_view TOO_MANY_LINES = "a sheet has 60 lines: this is the 61st";
constexpr std::string_view LONE_CLOSE = "a } that closes no field: the character } is written }}";
constexpr std::string_view UNCLOSED_MARKER = "this { of a field is not closed by a } on its line";
constexpr std::string_view UNCLOSED_QUOTE = "this quoted text is not closed by a \"";
constexpr std::string_view AFTER_QUOTE = "after a quoted text come a colon and the length, or the closing }";
constexpr std::string_view BAD_HEX = "\\x is followed by two hexadecimal digits";
constexpr std::string_view UNSTORABLE_BYTE = "a text holds no \\x00 or \\x0a: the sheets file could not keep it";
constexpr std::string_view NO_WHAT =
    "a field is a database field's name, a quoted text or = and a computed value, before the colon";
constexpr std::string_view BAD_LENGTH = "the length after the colon is a number from 0 to 32767";
constexpr std::string_view PAST_LAST_COLUMN = "the line reaches past column 32767";
constexpr std::string_view BAD_OFFSET = "offset is 0 to 3";
constexpr std::string_view BAD_RAW_FLAGS = "flags is followed by the flags as one number, -32768 to 32767";
constexpr std::string_view VALUE_IN_SETTINGS = "a value the report computes is a field of its own: {=page:2}";
constexpr std::string_view SCOPE_AFTER_COLON =
    "what a value counts over goes with it, before the colon: {=count group 1:4}";
constexpr std::string_view FORMATTED_TOO_FAR = "a field with a format or a computed value starts by column 9999";
constexpr std::string_view NOT_A_SECTION =
    "not a section: report-header, page-header, group-header N, body, group-footer N, page-footer, report-footer";
constexpr std::string_view SHEET_FULL = "the sheet is full: ";

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool blank_only(std::string_view text) { return std::all_of(text.begin(), text.end(), is_blank); }

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A whole number alone, within the bounds.
std::optional<int> whole_number(std::string_view text, int least, int most) {
  // The sign is taken off first and put back before the bounds are tested, so -32768 passes where
  // the least is -32768. A plus sign is refused, and "-0" gives 0, which is why callers that want
  // no sign at all look for the '-' themselves.
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // Five digits are enough for every bound used here and keep n at 99999 or less, so the sum
  // cannot overflow. Leading zeros count as digits: "00012" is 12, "000012" is refused.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (negative) n = -n;
  if (n < least || n > most) return std::nullopt;
  return n;
}

// A line of the template, without its line end.
struct Line {
  // A view into the text given to the reader, not a copy, so that text must stay alive while the
  // reader works.
  std::string_view text;
  int number = 0;
};

// A word and the byte of its line where it begins.
struct Word {
  std::string text;
  std::size_t at = 0;
};

// The words of a header line, blanks and tabs between them.
std::vector<Word> words_of(std::string_view text, std::size_t from) {
  // The place kept for each word counts from the start of `text`, not from `from`. "width  80"
  // gives "width" at 0 and "80" at 7.
  std::vector<Word> found;
  std::size_t i = from;
  while (i < text.size()) {
    while (i < text.size() && is_blank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    if (i > start) found.push_back({std::string(text.substr(start, i - start)), start});
  }
  return found;
}

// One character of a marker as it stands for itself: a backslash's next
// character and a byte written \xNN are `plain`, never the marker's own.
struct Piece {
  char c;
  // For an escaped character this is the place of its backslash, so that an error points at the
  // start of what was typed.
  std::size_t at;
  bool plain;
};

// The words of pieces, split at blanks that are not plain.
std::vector<Word> split_words(std::span<const Piece> pieces) {
  std::vector<Word> found;
  for (const Piece& p : pieces) {
    if (p.c == ' ' && !p.plain) {
      if (!found.empty() && !found.back().text.empty()) found.push_back({});
      continue;
    }
    if (found.empty()) found.push_back({});
    if (found.back().text.empty()) found.back().at = p.at;
    found.back().text += p.c;
  }
  if (!found.empty() && found.back().text.empty()) found.pop_back();
  return found;
}

std::string joined(std::span<const Piece> pieces) {
  std::string text;
  for (const Piece& p : pieces) text += p.c;
  return text;
}

// What a marker, or a run of text outside one, puts on a sheet line.
struct Item {
  std::int16_t kind = FIELD_LITERAL;
  // Counted from 0, while the layout entries and the messages for the user count from 1.
  int column = 0;
  int length = 0;
  std::int16_t flags = 0;
  std::string text;                // a literal's text, a database field's name
  std::vector<Word> entry;         // what the layout file's reader takes of it: a computed value and settings
  std::size_t computed_words = 0;  // how many of `entry` say what is computed
  std::size_t at = 0;              // where it begins in its line
};

// An entry for the layout file's reader, and where in the template it comes from.
struct Entry {
  std::string text;
  // Points into lines_, which is filled by the constructor and does not change afterwards, so the
  // pointer stays good.
  const Line* line = nullptr;
  std::size_t at = 0;
  // Points into items_, whose lists are complete before make_field() takes addresses in them;
  // adding an item later could move them and leave this dangling. It is nullptr for an entry of
  // the header.
  const Item* item = nullptr;  // the field the entry is about, if any
};

// Turns the text of a template into fields of the sheet, in steps whose order matters: the header
// gives the default flags, field orders and layout entries; the picture becomes items with
// columns; the items become fields, some with a layout entry; and the layout file's reader then
// takes all entries at once, as it needs the finished fields. Names in group entries are looked up
// last, when the layout holds them. A step that fails records the error through fail() and returns
// false, which ends the reading. One object reads one template.
class TemplateReader {
 public:
  TemplateReader(std::string_view text, Sheet& sheet, const Catalogue& catalogue)
      : sheet_(sheet), catalogue_(catalogue) {
    // Taken off before the split, so the first line begins with its first real character.
    if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    int number = 1;
    while (!text.empty()) {
      // A line end that closes the text adds no empty line after it, and a last line without one
      // is still taken. One CR in front of the line end is dropped, so files with CR LF read the
      // same.
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      if (line.ends_with('\r')) line.remove_suffix(1);
      lines_.push_back({line, number++});
    }
  }

  TemplateReading read() {
    // Comes before anything can fail, so that even an error in the first header line leaves none
    // of the old sheet behind.
    sheet_.start_empty_sheet();
    std::size_t line = 0;
    for (; line < lines_.size() && !blank_only(lines_[line].text); ++line) {
      if (!header_line(lines_[line])) return done();
    }
    // When no blank line was found, line + 1 lies past the end and the picture is simply empty.
    // The result of check_names() is not needed, since an error it finds is already in error_ when
    // done() takes it.
    if (read_picture(line + 1) && place_fields() && apply_layout()) check_names();
    return done();
  }

 private:
  TemplateReading done() {
    // Both are moved out, so a reader has nothing left to give after this.
    reading_.error = std::move(error_);
    return std::move(reading_);
  }
  bool fail(const Line& line, std::size_t at, std::string message) {
    // The line is copied, so the error can outlive the template text. The constant false lets a
    // caller record the fault and leave its step in one statement.
    error_ = TemplateError{line.number, at, std::string(line.text), std::move(message)};
    return false;
  }

  std::string unknown_field(std::string_view name) const {
    std::string text = "no field " + quoted(name) + " in the database";
    if (catalogue_.field_count() == 0) return text + ", which has no fields";
    text += "; its fields are ";
    for (int i = 0; i < catalogue_.field_count(); ++i) text += (i > 0 ? ", " : "") + quoted(catalogue_.field_name(i));
    return text;
  }

  // ---- the header ----

  bool header_line(const Line& l) {
    const std::string_view t = l.text;
    // Runs before comments are told apart, so a control character is refused in a # line as well.
    // Tabs are let through because they separate words here.
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (is_control_byte(t[i]) && t[i] != '\t') return fail(l, i, std::string(CONTROL_IN_SETTING));
    }
    std::vector<Word> w = words_of(t, 0);
    if (w.empty() || w[0].text.starts_with('#')) return true;
    const std::string& keyword = w[0].text;
    // Where errors about the value point: at its first word, or at the end of the line when there
    // is none. The value itself is the rest of the line with its inner blanks as typed, so a sheet
    // name with two blanks in the middle keeps both.
    const std::size_t value_at = w.size() > 1 ? w[1].at : t.size();
    std::string_view value = t.substr(value_at);
    while (!value.empty() && is_blank(value.back())) value.remove_suffix(1);
    const std::vector<Word> values(w.begin() + 1, w.end());
    for (std::string_view entry : words::LAYOUT_ENTRIES) {
      if (keyword != entry) continue;
      // Not read here, only gathered for apply_layout(). This comes before the test for repeated
      // settings, so the same keyword may stand on several lines, as one group entry for each
      // level does.
      entries_.push_back({keyword + " " + std::string(value), &l, value_at, nullptr});
      return true;
    }
    // Also ahead of that test, since each sheet line may have a field-order of its own;
    // field_order() finds repeats itself.
    if (keyword == words::FIELD_ORDER) return field_order(l, values, value_at);
    if (!given_.insert(keyword).second && is_own(keyword)) return fail(l, w[0].at, keyword + " is given twice");
    if (keyword == words::SHEET) {
      if (Outcome refusal = sheet_name_refusal(value); !refusal) {
        return fail(l, value_at, std::string(refusal.message()));
      }
      reading_.name = std::string(value);
      return true;
    }
    SheetSettings& s = sheet_.settings;
    // The four settings that are plain numbers share one path: the keyword picks the member to
    // fill, and nullptr means that it is another kind of setting.
    std::int16_t* number = keyword == words::INDENT      ? &s.indent
                           : keyword == words::WIDTH     ? &s.width
                           : keyword == words::SPACING   ? &s.spacing
                           : keyword == words::PAGE_SIZE ? &s.page_size
                                                         : nullptr;
    if (number != nullptr) {
      std::optional<int> n = values.size() == 1 ? whole_number(values[0].text, -32768, 32767) : std::nullopt;
      if (!n) return fail(l, value_at, keyword + std::string(TWO_NUMBERS));
      *number = static_cast<std::int16_t>(*n);
      return true;
    }
    if (keyword == words::REPEAT_RECORDS) {
      // Stored the other way round from how it reads: yes is 0 and no is 1. Any other value is
      // kept as its number, so that a setting that is neither still has a way to be written.
      int n = 0;
      if (value == "no") {
        n = 1;
      } else if (value != "yes") {
        std::optional<int> number = values.size() == 1 ? whole_number(values[0].text, -32768, 32767) : std::nullopt;
        if (!number) return fail(l, value_at, std::string(YES_OR_NO));
        n = *number;
      }
      s.repeat_records = static_cast<std::int16_t>(n);
      return true;
    }
    if (keyword == words::LITERAL_FLAGS || keyword == words::FIELD_FLAGS) {
      // These only change the defaults held by the reader. As the header is finished before the
      // first marker is read, they hold for the whole picture wherever in the header they stand.
      std::vector<std::string_view> texts;
      for (const Word& v : values) texts.push_back(v.text);
      std::optional<std::int16_t> flags = words::read_flags(texts);
      if (!flags) return fail(l, value_at, std::string(BAD_FLAGS));
      (keyword == words::LITERAL_FLAGS ? literal_flags_ : field_flags_) = *flags;
      return true;
    }
    return fail(l, w[0].at, quoted(keyword) + " is not a setting of a template");
  }

  static bool is_own(std::string_view keyword) {
    // A single-value setting that header_line() learns has to be added here too, or a second line
    // of it silently replaces the first.
    for (std::string_view own : {words::SHEET, words::INDENT, words::WIDTH, words::SPACING, words::PAGE_SIZE,
                                 words::REPEAT_RECORDS, words::LITERAL_FLAGS, words::FIELD_FLAGS}) {
      if (keyword == own) return true;
    }
    return false;
  }

  // "right-to-left", or a line and the places of its fields in the order of the sheets file.
  bool field_order(const Line& l, const std::vector<Word>& values, std::size_t value_at) {
    if (values.size() == 1 && values[0].text == words::RIGHT_TO_LEFT) {
      if (right_to_left_) return fail(l, value_at, "field-order right-to-left is given twice");
      right_to_left_ = true;
      return true;
    }
    // `line` also serves as the sign that all is well so far: a place that does not read resets
    // it, which stops the loop and leads to the error below.
    std::optional<int> line = values.size() >= 2 ? whole_number(values[0].text, 1, SHEET_LINES) : std::nullopt;
    Order order{&l, value_at, {}};
    for (std::size_t i = 1; line && i < values.size(); ++i) {
      std::optional<int> place = whole_number(values[i].text, 1, COLUMN_MOST);
      // Kept from 0. "field-order 3 2 1" puts the places 1 and 0 in orders_[2]. Whether they fit
      // the line's fields is tested in place_fields(), because the picture has not been read yet.
      if (!place) line.reset();
      else order.places.push_back(*place - 1);
    }
    if (!line) return fail(l, value_at, std::string(BAD_ORDER));
    Order& slot = orders_[static_cast<std::size_t>(*line - 1)];
    if (slot.line != nullptr) return fail(l, value_at, "the field-order of line " + values[0].text + " is given twice");
    slot = std::move(order);
    return true;
  }

  // ---- the picture ----

  bool read_picture(std::size_t first) {
    // Blank lines at the end are dropped first, so they do not count against SHEET_LINES. Blank
    // lines further up stay, since each one moves what follows down by a line.
    std::size_t end = lines_.size();
    while (end > first && blank_only(lines_[end - 1].text)) --end;
    for (std::size_t i = first; i < end; ++i) {
      const int sheet_line = static_cast<int>(i - first);
      if (sheet_line >= SHEET_LINES) return fail(lines_[i], 0, std::string(TOO_MANY_LINES));
      picture_[static_cast<std::size_t>(sheet_line)] = &lines_[i];
      if (!picture_line(lines_[i], items_[static_cast<std::size_t>(sheet_line)])) return false;
    }
    return true;
  }

  bool picture_line(const Line& l, std::vector<Item>& items) {
    const std::string_view t = l.text;
    // A pass of its own over the whole line, so that the code below meets no tab or control
    // character and can treat ' ' as the one kind of blank.
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '\t') return fail(l, i, std::string(TAB_IN_LINE));
      if (is_control_byte(t[i])) {
        const std::string byte = words::escaped(t.substr(i, 1), "");
        return fail(l, i, "a control character: in a quoted text it is written " + byte + ", as {\"" + byte + "\"}");
      }
    }
    // A { opens a marker unless another { follows. In "{{{" the first two are the character { and
    // the third opens a marker.
    auto marker_at = [t](std::size_t i) { return t[i] == '{' && !(i + 1 < t.size() && t[i + 1] == '{'); };
    // The next free column, from 0. While a run of text is open it still stands at the start of
    // that run; only end_text() moves it on. In "Name: {name:10}  x" the text "Name: " takes
    // columns 0 to 5, the field starts at 6, and x at 6 + 10 + 2 = 18.
    int column = 0;
    std::optional<Item> text;  // the run of plain text being read
    auto end_text = [&]() {
      if (!text) return true;
      // The width on the sheet and not the number of bytes, so that what follows a multi-byte
      // character keeps its column.
      text->length = text_width(text->text);
      column = text->column + text->length;
      items.push_back(std::move(*text));
      text.reset();
      return column <= COLUMN_MOST || fail(l, t.size(), std::string(PAST_LAST_COLUMN));
    };
    std::size_t i = 0;
    bool after_marker = false;  // what came right before was a marker
    while (i < t.size()) {
      if (t[i] == ' ') {
        std::size_t run = 1;
        while (i + run < t.size() && t[i + run] == ' ') ++run;
        const bool text_next = i + run < t.size() && !marker_at(i + run);
        const bool marker_next = i + run < t.size() && marker_at(i + run);
        // One blank is the text's own between two of its characters, and
        // between its characters and a marker on either side; more, or one
        // at the line's end or between two markers, are columns between.
        if (run == 1 && text && (text_next || marker_next)) {
          text->text += ' ';
        } else if (run == 1 && !text && after_marker && text_next) {
          // The blank after a marker belongs to the text behind it: "{a:3} b" gives a literal " b"
          // at column 3, not "b" at column 4.
          text = Item{FIELD_LITERAL, column, 0, literal_flags_, " ", {}, 0, i};
        } else {
          // The open text has to be closed first, as that sets the column from which the blanks
          // are counted.
          if (!end_text()) return false;
          column += static_cast<int>(run);
          if (column > COLUMN_MOST) return fail(l, i, std::string(PAST_LAST_COLUMN));
        }
        after_marker = false;
        i += run;
        continue;
      }
      if (marker_at(i)) {
        // Before the marker is read, because its column is the one where the text in front of it
        // ends.
        if (!end_text()) return false;
        Item item;
        if (!marker(l, i, item)) return false;
        item.column = column;
        column += item.length;
        items.push_back(std::move(item));
        if (items.back().column > COLUMN_MOST) return fail(l, items.back().at, std::string(PAST_LAST_COLUMN));
        after_marker = true;
        continue;
      }
      after_marker = false;
      if (t[i] == '}' && !(i + 1 < t.size() && t[i + 1] == '}')) return fail(l, i, std::string(LONE_CLOSE));
      if (!text) text = Item{FIELD_LITERAL, column, 0, literal_flags_, {}, {}, 0, i};
      // A brace gets here only when it is doubled; one goes into the text and both are passed.
      if (t[i] == '{' || t[i] == '}') {
        text->text += t[i];
        i += 2;
      } else {
        // A character is taken with all its bytes, so the loop never stops inside one.
        const std::size_t bytes = char_at(t, i).bytes;
        text->text.append(t.substr(i, bytes));
        i += bytes;
      }
    }
    return end_text();
  }

  // The pieces from `i` up to the first of `ends` that is not plain, and
  // `i` there; false after the error when the line ends first.
  bool pieces_to(const Line& l, std::size_t& i, std::string_view ends, std::size_t open, std::string_view unclosed,
                 std::vector<Piece>& pieces) {
    const std::string_view t = l.text;
    // An escape is stepped over as a whole further down, so `\}`, `\:` and `\"` are never seen by
    // this test and do not end the piece.
    while (i < t.size() && ends.find(t[i]) == std::string_view::npos) {
      if (t[i] != '\\') {
        pieces.push_back({t[i], i, false});
        ++i;
        continue;
      }
      if (i + 1 == t.size()) break;
      if (t[i + 1] != 'x') {
        pieces.push_back({t[i + 1], i, true});
        i += 2;
        continue;
      }
      auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
      };
      // -1 stands for a character that is no hexadecimal digit and for one past the end of the
      // line. `\x41` gives 4 and 1, so 4 * 16 + 1 = 65, the letter A.
      const int high = i + 2 < t.size() ? hex(t[i + 2]) : -1;
      const int low = i + 3 < t.size() ? hex(t[i + 3]) : -1;
      if (high < 0 || low < 0) return fail(l, i, std::string(BAD_HEX));
      pieces.push_back({static_cast<char>(high * 16 + low), i, true});
      i += 4;
    }
    return i < t.size() || fail(l, open, std::string(unclosed));
  }

  // Reads the marker that opens at `i` into the item, and moves `i` past it.
  bool marker(const Line& l, std::size_t& i, Item& item) {
    const std::string_view t = l.text;
    const std::size_t open = i;
    item.at = open;
    ++i;
    while (i < t.size() && t[i] == ' ') ++i;
    std::vector<Piece> what;
    bool literal = false;
    if (i < t.size() && t[i] == '"') {
      literal = true;
      const std::size_t quote = i++;
      if (!pieces_to(l, i, "\"", quote, UNCLOSED_QUOTE, what)) return false;
      ++i;
      while (i < t.size() && t[i] == ' ') ++i;
      if (i == t.size()) return fail(l, open, std::string(UNCLOSED_MARKER));
      if (t[i] != ':' && t[i] != '}') return fail(l, i, std::string(AFTER_QUOTE));
    } else {
      // Blanks before the colon are layout and are dropped, so {name :10} means {name:10}. An
      // escaped blank stays part of the name.
      if (!pieces_to(l, i, ":}", open, UNCLOSED_MARKER, what)) return false;
      while (!what.empty() && what.back().c == ' ' && !what.back().plain) what.pop_back();
    }
    std::vector<Piece> settings;
    if (t[i] == ':') {
      ++i;
      if (!pieces_to(l, i, "}", open, UNCLOSED_MARKER, settings)) return false;
    }
    ++i;  // the closing }
    std::vector<Word> said = split_words(settings);
    // Only an = typed as itself makes a computed value. `{\=x:5}` is the database field named
    // "=x".
    const bool computed = !literal && !what.empty() && what.front().c == '=' && !what.front().plain;
    if (literal) {
      item.kind = FIELD_LITERAL;
      item.text = joined(what);
      // The length 2 is given because the set begins with a zero byte, which would otherwise end
      // it. Each piece adds exactly one byte to the text, so a place in the text is also an index
      // into `what`.
      if (item.text.find_first_of(std::string_view("\0\n", 2)) != std::string::npos) {
        return fail(l, what[item.text.find_first_of(std::string_view("\0\n", 2))].at, std::string(UNSTORABLE_BYTE));
      }
      item.flags = literal_flags_;
      // What a literal has when no length follows; a number after the colon replaces it below.
      item.length = text_width(item.text);
    } else if (computed) {
      item.kind = FIELD_COMPUTED;
      item.flags = field_flags_;
      item.entry = split_words(std::span<const Piece>(what).subspan(1));
      // Taken before settings_words() adds the settings to the same list, so that apply_layout()
      // can tell a word in front of the colon from one behind it.
      item.computed_words = item.entry.size();
      if (!computed_value(l, open, item)) return false;
    } else {
      item.kind = FIELD_DATABASE;
      item.flags = field_flags_;
      item.text = joined(what);
      if (item.text.empty()) return fail(l, open + 1, std::string(NO_WHAT));
      // find_name() gets a C string, which ends at the first zero byte. Without the second test a
      // name followed by `\x00` and more text would pass as the name alone.
      if (catalogue_.find_name(item.text.c_str()) == nullptr || item.text.find('\0') != std::string::npos) {
        return fail(l, what.front().at, unknown_field(item.text));
      }
    }
    if (said.empty() && !literal) {
      const std::string example = computed ? "=" + joined(std::span<const Piece>(what).subspan(1)) : item.text;
      return fail(l, i - 1, "the field's length comes after a colon: {" + example + ":12}");
    }
    if (!said.empty()) {
      std::optional<int> length = whole_number(said[0].text, 0, COLUMN_MOST);
      // "-0" reads as the number 0, so the sign is refused by itself.
      if (!length || said[0].text.starts_with('-')) return fail(l, said[0].at, std::string(BAD_LENGTH));
      item.length = *length;
    }
    // The first word was the length. The min keeps the offset at 0 when there are no words, since
    // a subspan that starts past the end is undefined.
    return settings_words(l, std::span<const Word>(said).subspan(std::min<std::size_t>(said.size(), 1)), item);
  }

  // The words after "=": a computed value this version knows, and the
  // database field it takes, which the database has.
  bool computed_value(const Line& l, std::size_t open, Item& item) {
    if (item.entry.empty()) return fail(l, open + 1, std::string(NO_WHAT));
    const Word& first = item.entry.front();
    const ComputedWord* known = nullptr;
    for (const ComputedWord& c : COMPUTED_WORDS) known = c.word == first.text ? &c : known;
    if (known == nullptr) {
      std::string all;
      for (const ComputedWord& c : COMPUTED_WORDS) all += (all.empty() ? "" : ", ") + std::string(c.word);
      return fail(l, first.at, quoted(first.text) + " is not a computed value: they are " + all);
    }
    // An empty format is used just to ask whether this computed value takes a field, so that the
    // rule stays in FieldFormat.
    FieldFormat f;
    f.computed = known->computed;
    if (!f.takes_field()) return true;
    if (item.entry.size() < 2) {
      return fail(l, first.at, first.text + " takes a database field: {=" + first.text + " balance:12}");
    }
    // The field's name as the layout file reads it: one word, or up to the
    // first "]" after a "[".
    std::string name = item.entry[1].text;
    // A name with blanks was split into words and is put together again, with one blank between
    // them. "[first" and "name]" become "first name]", which is cut at the bracket to "first
    // name". Without a closing bracket, all the remaining words are taken.
    if (name.starts_with('[')) {
      name.erase(0, 1);
      for (std::size_t w = 2; name.find(']') == std::string::npos && w < item.entry.size(); ++w) {
        name += " " + item.entry[w].text;
      }
      name = name.substr(0, name.find(']'));
    }
    if (catalogue_.find_name(name.c_str()) == nullptr) return fail(l, item.entry[1].at, unknown_field(name));
    return true;
  }

  // The words after the length: the field's flags, taken here, and what the
  // layout file's reader takes (its format).
  bool settings_words(const Line& l, std::span<const Word> said, Item& item) {
    // The words take effect from left to right on the flags the item already has. "flags" replaces
    // everything before it, and later words change its result: "fill flags 0 trim" leaves trim
    // alone.
    for (std::size_t w = 0; w < said.size(); ++w) {
      const std::string& word = said[w].text;
      if (word == "fill" || word == "no-fill") {
        item.flags = static_cast<std::int16_t>(word == "fill" ? item.flags | FLAG_FILL : item.flags & ~FLAG_FILL);
      } else if (word == "trim" || word == "no-trim") {
        item.flags = static_cast<std::int16_t>(word == "trim" ? item.flags | FLAG_TRIM : item.flags & ~FLAG_TRIM);
      } else if (word == "flags") {
        // The number is the next word, so w moves one further once it is read, or it would be
        // taken as a setting itself.
        std::optional<int> n = w + 1 < said.size() ? whole_number(said[w + 1].text, -32768, 32767) : std::nullopt;
        if (!n) return fail(l, said[w].at, std::string(BAD_RAW_FLAGS));
        item.flags = static_cast<std::int16_t>(*n);
        ++w;
      } else if (word == "offset") {
        std::optional<int> n = w + 1 < said.size() ? whole_number(said[w + 1].text, 0, 3) : std::nullopt;
        if (!n || said[w + 1].text.starts_with('-')) return fail(l, said[w].at, std::string(BAD_OFFSET));
        item.flags = words::with_offset(item.flags, *n);
        ++w;
      } else if (item.kind == FIELD_COMPUTED && (word == "report" || word == "page" || word == "group")) {
        // Tested before the computed words because page is both a scope and a value; for a
        // computed field the hint about the scope is the useful one.
        return fail(l, said[w].at, std::string(SCOPE_AFTER_COLON));
      } else if (std::any_of(COMPUTED_WORDS.begin(), COMPUTED_WORDS.end(),
                             [&word](const ComputedWord& c) { return c.word == word; })) {
        return fail(l, said[w].at, std::string(VALUE_IN_SETTINGS));
      } else {
        // A word not known here is no error yet. It goes to the layout file's reader with the
        // rest, and apply_layout() reports it if that does not know it either.
        item.entry.push_back(said[w]);
      }
    }
    return true;
  }

  // ---- the fields ----

  // Makes the fields of every line, in the order of the sheets file, and
  // the layout file's entries about them.
  bool place_fields() {
    for (int line = 0; line < SHEET_LINES; ++line) {
      std::vector<Item>& items = items_[static_cast<std::size_t>(line)];
      // order[n] is the place, from 0 and left to right, of the field that comes n-th in the
      // sheets file. With right-to-left, three fields give 2, 1, 0.
      std::vector<int> order(items.size());
      for (std::size_t i = 0; i < items.size(); ++i) {
        order[i] = static_cast<int>(right_to_left_ ? items.size() - 1 - i : i);
      }
      const Order& given = orders_[static_cast<std::size_t>(line)];
      if (given.line != nullptr) {
        std::vector<int> sorted = given.places;
        std::sort(sorted.begin(), sorted.end());
        // Sorted, the places must be exactly 0, 1, 2 and so on. That finds a missing, a repeated
        // and a too large place in one test: 0, 0 fails at the second. It also makes the indexing
        // of `items` below stay in range.
        bool each_once = sorted.size() == items.size();
        for (std::size_t i = 0; each_once && i < sorted.size(); ++i) each_once = sorted[i] == static_cast<int>(i);
        if (!each_once) {
          return fail(*given.line, given.at,
                      "line " + std::to_string(line + 1) + " has " + std::to_string(items.size()) +
                          (items.size() == 1 ? " field" : " fields") + ": field-order names each of them once");
        }
        // A line's own order wins over right-to-left.
        order = given.places;
      }
      std::vector<SheetField*> made;
      for (int place : order) {
        const Item& item = items[static_cast<std::size_t>(place)];
        if (!make_field(line, item, made)) return false;
      }
      // Each linked at the front of its line: the last first.
      for (auto f = made.rbegin(); f != made.rend(); ++f) sheet_.link_field(static_cast<std::int16_t>(line), *f);
    }
    return true;
  }

  bool make_field(int line, const Item& item, std::vector<SheetField*>& made) {
    // Never nullptr here, since a line has items only after read_picture() has set its entry.
    const Line& l = *picture_[static_cast<std::size_t>(line)];
    FieldMade created =
        sheet_.create_field(static_cast<std::int16_t>(item.column), static_cast<std::int16_t>(line), false);
    if (!created) return fail(l, item.at, std::string(SHEET_FULL) + std::string(created.message()));
    SheetField& f = **created;
    made.push_back(&f);
    f.kind = item.kind;
    f.length = static_cast<std::int16_t>(item.length);
    f.flags = item.flags;
    if (item.kind == FIELD_LITERAL) {
      // The sheet keeps its own copy, as the item's text goes away with the reader.
      TextKept kept = sheet_.keep_text(item.text);
      if (!kept) return fail(l, item.at, std::string(SHEET_FULL) + std::string(kept.message()));
      f.text = *kept;
    } else if (item.kind == FIELD_DATABASE) {
      // The marker was refused if the catalogue lacks this name, so only the sheet's pointer for
      // it is fetched here.
      f.text = sheet_.find_catalogue_name(item.text.c_str());
    }
    // The block's order, which the layout file's entries count places by.
    const int k = 1 + static_cast<int>(std::count_if(block_.begin(), block_.end(), [&](const SheetField* p) {
                    return p->line == f.line && p->column == f.column;
                  }));
    block_.push_back(&f);
    block_items_.push_back(&item);
    if (item.entry.empty()) return true;
    if (item.column > FORMATTED_COLUMN_MOST) return fail(l, item.at, std::string(FORMATTED_TOO_FAR));
    // Line and column go from 0 to 1 as their base. A field on the third line at column 14 gives
    // "field 3 15 #1", followed by its words.
    std::string text =
        "field " + std::to_string(line + 1) + " " + std::to_string(item.column + 1) + " #" + std::to_string(k);
    for (const Word& w : item.entry) text += " " + w.text;
    entries_.push_back({std::move(text), &l, item.at, &item});
    return true;
  }

  // ---- the layout ----

  // Hands the header's layout entries and the fields' settings to the
  // layout file's reader; false at the first it does not take.
  bool apply_layout() {
    LayoutPart part;
    part.name = "template";
    // The "sheet" line has number 0, so the entries are numbered from 1 and one less is the index
    // into entries_. This rests on each entry taking a single line of the part's text.
    part.first_line = 0;
    part.text = "sheet template\n";
    for (const Entry& e : entries_) part.text += e.text + "\n";
    LayoutApplied applied = apply_layout_part(part, sheet_, block_);
    // What the layout file's reader would leave out and go on is an error in a template, and the
    // first one is reported.
    if (!applied.ignored.empty()) {
      const Entry& e = entries_[static_cast<std::size_t>(applied.ignored.front().line - 1)];
      return fail(*e.line, e.at, applied.ignored.front().text);
    }
    // What the reader kept as unknown: a section it does not know, or a
    // word of a field's settings.
    const ReportLayout& layout = sheet_.layout;
    for (const std::string& kept : layout.kept_entries) {
      for (const Entry& e : entries_) {
        if (e.text != kept) continue;
        // At the word after the lines: "line 1 footer".
        const std::vector<Word> w = words_of(e.line->text, 0);
        return fail(*e.line, w.size() > 2 ? w[2].at : e.line->text.size(), std::string(NOT_A_SECTION));
      }
    }
    for (std::size_t i = 0; i < block_.size(); ++i) {
      // 0 means nothing was kept; any other value is an index into kept_field_entries, counted
      // from 1.
      const std::uint16_t kept = block_[i]->format.kept;
      if (kept == 0) continue;
      const Item* item = block_items_[i];
      // Only an entry can have given this field a kept number, so the search is expected to find
      // one and its result is used directly.
      const Entry& e =
          *std::find_if(entries_.begin(), entries_.end(), [item](const Entry& x) { return x.item == item; });
      const std::vector<Word> unknown = words_of(layout.kept_field_entries[kept - 1u], 0);
      // The kept words are taken to be the last ones of the entry. With four words of which two
      // are unknown, first is 2, the third word, which is where the error points.
      const std::size_t first = e.item->entry.size() - std::min(unknown.size(), e.item->entry.size());
      const Word& w = e.item->entry[first];
      std::string message = quoted(w.text) + " is not a setting of a field";
      // The unknown word stands in front of the colon, as in {=sum first name:8}, where "name" is
      // left over after the field "first".
      if (first < e.item->computed_words) message += ": a name with blanks is written in brackets, [first name]";
      return fail(*e.line, w.at, message);
    }
    return true;
  }

  // Every group key and every field a computed value takes is the database's.
  void check_names() {
    const ReportLayout& layout = sheet_.layout;
    for (int level = 1; level <= layout.group_levels(); ++level) {
      // Levels are counted from 1, the keys from 0.
      const std::string& key = layout.group_keys[static_cast<std::size_t>(level - 1)];
      if (catalogue_.find_name(key.c_str()) != nullptr) continue;
      // The layout file's reader takes the last entry of a level.
      for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
        std::vector<Word> w = words_of(e->text, 0);
        if (w.size() >= 3 && w[0].text == "group" && w[1].text == std::to_string(level)) {
          // e->at is the place of the level in the template's line, and the distance from the
          // level to the key is the same in the entry as in the line. For "group  1 town" that is
          // 7 + 8 - 6 = 9, although the entry has only one blank after "group".
          fail(*e->line, e->at + w[2].at - w[1].at, unknown_field(key));
          return;
        }
      }
    }
  }

  Sheet& sheet_;
  const Catalogue& catalogue_;
  std::vector<Line> lines_;
  std::optional<TemplateError> error_;
  TemplateReading reading_;

  std::set<std::string> given_;
  // The defaults for literals and for the other fields, in force unless the header sets them.
  std::int16_t literal_flags_ = words::DEFAULT_FLAGS;
  std::int16_t field_flags_ = words::DEFAULT_FLAGS;
  struct Order {
    const Line* line = nullptr;
    std::size_t at = 0;
    std::vector<int> places;
  };
  bool right_to_left_ = false;
  // One for each sheet line; a `line` of nullptr means that none was given for it.
  std::array<Order, SHEET_LINES> orders_{};

  // The template line of each sheet line, for error messages; nullptr for those below the end of
  // the picture.
  std::array<const Line*, SHEET_LINES> picture_{};
  std::array<std::vector<Item>, SHEET_LINES> items_{};
  // Runs in step with block_items_: the same index is the same field in both, so the two are added
  // to together.
  std::vector<SheetField*> block_;        // the fields in the order of the sheets file
  std::vector<const Item*> block_items_;  // the item each of them was made of
  std::vector<Entry> entries_;
};

}  // namespace

Outcome sheet_name_refusal(std::string_view name) {
  const auto refused = [](std::string_view why) { return Outcome::failed(why, Failure::refused); };
  if (name.empty()) return refused(NO_NAME);
  // Counted in bytes, so a name with multi-byte characters may hold fewer characters than the
  // limit.
  if (name.size() > SHEET_NAME_LONGEST) return refused(NAME_TOO_LONG);
  if (std::any_of(name.begin(), name.end(), is_control_byte)) return refused(NAME_WITH_CONTROL);
  return {};
}

TemplateReading read_template(std::string_view text, Sheet& sheet, const Catalogue& catalogue) {
  // The reader holds views into `text` only during this call; the result has copies of its own and
  // does not depend on the text afterwards.
  return TemplateReader(text, sheet, catalogue).read();
}

}  // namespace mivo
