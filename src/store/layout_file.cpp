// Reading and writing the parts of the layout file.
#include "store/layout_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "sheet/computed_words.h"
#include "text/characters.h"

namespace mivo {
namespace {

// Cuts the layout file into parts, applies a part to a sheet and writes a sheet's part again.
// split_layout_file and join_layout_file carry the lines as they are, so parts that nobody changes
// come through intact. PartReader goes over a part's entries three times, as later passes need the
// groups and sections set by earlier ones. What it cannot take is noted with its line number, and
// what it does not know is kept in the layout, from where layout_part_text writes it back.
// BlockCheck computes a hash text from the lines of a block.
constexpr std::string_view SHEET_WORD = "sheet";
constexpr std::string_view CHECK_WORD = "check";

constexpr std::string_view NOT_READ = "does not read";
constexpr std::string_view NO_PATTERN = "no pattern given";
constexpr std::string_view BAD_GROUP_LEVEL = "a group level is 1, 2 or 3";
constexpr std::string_view GAP_IN_GROUPS = "a group level without the ones before it";
constexpr std::string_view BAD_LINES = "lines are 1 to 60, as the status line counts them";
constexpr std::string_view NO_SUCH_GROUP_LINES = "a group level that has no key";
constexpr std::string_view NO_SUCH_FIELD = "no field starts there";
constexpr std::string_view BAD_DECIMALS = "decimals are 0 to 30";
constexpr std::string_view BAD_MARK = "a separator or mark is one character, space or (thousands only) none";
constexpr std::string_view TWO_VALUES = "a field computes one value only";
constexpr std::string_view LITERAL_FORMAT = "a literal text takes no format";
constexpr std::string_view BAD_ACROSS = "labels across are 1 to 8";
constexpr std::string_view BAD_LABEL_NUMBER = "a step, a start and copies are 1 to 999";

constexpr std::string_view HIDE_EMPTY_WORD = "hide-empty";
constexpr std::string_view CLOSE_UP_WORD = "close-up";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A line without the CRs at its end: a CR before the LF is a line end of
// another system, and one more could not be written back and read as the
// same entry.
std::string_view without_cr(std::string_view line) {
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The words of an entry, left to right, blanks and tabs between them.
class Words {
 public:
  // Only a view is held, so the words handed out are valid no longer than the text they come from.
  explicit Words(std::string_view text) : text_(text) {}

  bool at_end() {
    skip();
    return pos_ >= text_.size();
  }
  // Gives an empty word at the end of the text, which callers treat as a missing one.
  std::string_view word() {
    skip();
    std::size_t start = pos_;
    while (pos_ < text_.size() && !is_blank(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  std::string_view peek() {
    Words copy = *this;
    return copy.word();
  }
  // Everything from the next word on, as it is.
  std::string_view rest() {
    skip();
    return text_.substr(pos_);
  }
  // A whole number of digits alone, within the bounds.
  std::optional<int> number(int least, int most) {
    std::string_view w = word();
    // At most four digits, so n cannot overflow: "0007" reads as 7, while "00007", "+7" and a
    // missing word give nothing. The word is used up even when it is refused.
    if (w.empty() || w.size() > 4) return std::nullopt;
    int n = 0;
    for (char c : w) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n < least || n > most) return std::nullopt;
    return n;
  }
  // A database field's name: up to the first "]" after a "[", or one word;
  // nothing for one with a control character, which no field's name holds.
  std::optional<std::string_view> name() {
    std::optional<std::string_view> n = raw_name();
    if (n && std::any_of(n->begin(), n->end(), is_control_byte)) return std::nullopt;
    return n;
  }

 private:
  std::optional<std::string_view> raw_name() {
    skip();
    if (pos_ < text_.size() && text_[pos_] == '[') {
      // "[Last name] right" gives the name with its blank and leaves "right" to be read.
      // "[Last]name" is refused below, because the bracket must end the word.
      std::size_t close = text_.find(']', pos_ + 1);
      if (close == std::string_view::npos) return std::nullopt;
      std::string_view n = text_.substr(pos_ + 1, close - pos_ - 1);
      pos_ = close + 1;
      if (pos_ < text_.size() && !is_blank(text_[pos_])) return std::nullopt;
      // "[]" gives an empty name rather than nothing, so a caller that needs a name has to test
      // for that too.
      return n;
    }
    std::string_view w = word();
    if (w.empty()) return std::nullopt;
    return w;
  }

  void skip() {
    while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// A leveled word must be followed by a group level when it is read, and gets one when it is
// written.
struct SectionWord {
  std::string_view word;
  Section section;
  bool leveled;
};
// Reading and writing share this table, so a word changed here no longer matches the files already
// written.
constexpr std::array<SectionWord, 7> SECTION_WORDS{{
    {"body", Section::body, false},
    {"report-header", Section::report_header, false},
    {"page-header", Section::page_header, false},
    {"group-header", Section::group_header, true},
    {"group-footer", Section::group_footer, true},
    {"page-footer", Section::page_footer, false},
    {"report-footer", Section::report_footer, false},
}};

std::string section_words(LineSection s) {
  for (const SectionWord& w : SECTION_WORDS) {
    if (w.section != s.section) continue;
    std::string text(w.word);
    if (w.leveled) text += " " + std::to_string(s.level);
    return text;
  }
  return "body";
}

// The mark's word: "space" for a blank, else the character.
std::string mark_word(const FormatMark& mark) { return mark.text() == " " ? "space" : std::string(mark.text()); }

std::string format_words(const NumberFormat& f) {
  // Only settings that differ from the usual ones get words, and an empty result tells the caller
  // there is nothing to write.
  std::string words;
  auto add = [&words](std::string_view w) {
    if (!words.empty()) words += ' ';
    words.append(w);
  };
  if (f.align == Align::right) add("right");
  if (f.align == Align::centre) add("centre");
  if (f.decimals != NumberFormat::AS_WRITTEN) add("decimals " + std::to_string(f.decimals));
  if (!f.thousands.empty()) add("thousands " + mark_word(f.thousands));
  // Compared with a fresh NumberFormat, so a change of the default mark is followed here without
  // an edit.
  if (!(f.mark == NumberFormat{}.mark)) add("mark " + mark_word(f.mark));
  if (f.blank_when_zero) add("blank-when-zero");
  return words;
}

// The lines that are set, as line numbers from 1 and ranges joined by
// commas ("3,5-6"); empty for none.
std::string ranges_text(const std::array<bool, SHEET_LINES>& set) {
  std::string text;
  for (int line = 0; line < SHEET_LINES;) {
    if (!set[static_cast<std::size_t>(line)]) {
      ++line;
      continue;
    }
    // end is exclusive and counts from 0, which makes it the number from 1 of the last line in the
    // run: set indexes 4 and 5 stop at end 6 and give "5-6".
    int end = line + 1;
    while (end < SHEET_LINES && set[static_cast<std::size_t>(end)]) ++end;
    if (!text.empty()) text += ',';
    text += std::to_string(line + 1);
    if (end - line > 1) text += "-" + std::to_string(end);
    line = end;
  }
  return text;
}

// The lines a part's entries stand on: the "sheet" line left out, each with
// its line number and without its line end.
struct EntryLine {
  int number;
  std::string_view text;
};
// The entries are views into part.text, so the part must outlive them.
std::vector<EntryLine> entry_lines(const LayoutPart& part) {
  std::vector<EntryLine> lines;
  std::string_view text = part.text;
  int number = part.first_line;
  // The "sheet" line is left out by its position as the first line, not by its word.
  bool first = true;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = without_cr(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!first) {
      std::size_t start = 0;
      while (start < line.size() && is_blank(line[start])) ++start;
      // Blank lines and lines starting with "#" give no entry but are still counted below, so the
      // numbers stay those of the file.
      if (start < line.size() && line[start] != '#') lines.push_back({number, line});
    }
    first = false;
    ++number;
  }
  return lines;
}

// Applies one part's entries to a sheet, noting what it leaves out.
class PartReader {
 public:
  // The span is not copied. Its order matters: it decides which of several fields at one place
  // "#2" means.
  PartReader(Sheet& sheet, std::span<SheetField* const> block_fields) : sheet_(sheet), fields_(block_fields) {}

  LayoutApplied apply(const LayoutPart& part) {
    const std::vector<EntryLine> lines = entry_lines(part);
    // Groups before the lines of their sections, sections before the
    // computed values on their lines: the entries may come in any order.
    for (const EntryLine& l : lines) sheet_entry(l);
    drop_groups_after_gap();
    for (const EntryLine& l : lines) section_entry(l);
    for (const EntryLine& l : lines) field_entry(l);
    // Notes were gathered pass by pass; sorting puts them in the order of the file.
    std::stable_sort(applied_.ignored.begin(), applied_.ignored.end(),
                     [](const LayoutNote& a, const LayoutNote& b) { return a.line < b.line; });
    // The notes are moved out, so a reader serves for one part only.
    return std::move(applied_);
  }

 private:
  // Returns nothing, which lets the entry methods note a fault and leave in one statement.
  void ignore(int line, std::string_view why) { applied_.ignored.push_back({line, std::string(why)}); }
  void keep(std::string_view entry) {
    // The whole line is kept, not just its words, and layout_sheet_entries writes it back
    // unchanged.
    sheet_.layout.kept_entries.emplace_back(entry);
    applied_.kept_unknown = true;
  }

  void sheet_entry(const EntryLine& l) {
    Words w(l.text);
    const std::string_view keyword = w.word();
    ReportLayout& layout = sheet_.layout;
    // These entries belong to the later passes or, for "check", to split_layout_file. Falling
    // through to keep would store them as unknown and have them written a second time.
    if (keyword == CHECK_WORD || keyword == "field" || keyword == "line" || keyword == "lines") return;
    if (keyword == "date-format" || keyword == "time-format") {
      // A pattern may contain blanks, so it is the rest of the line and not one word.
      std::string_view pattern = w.rest();
      if (pattern.empty()) return ignore(l.number, NO_PATTERN);
      (keyword == "date-format" ? layout.date_format : layout.time_format) = std::string(pattern);
      return;
    }
    if (keyword == "across") {
      std::optional<int> across = w.number(1, LABELS_ACROSS_MOST);
      // Anything after the number refuses the entry before a value is set, so "across 3 x" leaves
      // the layout alone.
      if (!across || !w.at_end()) return ignore(l.number, BAD_ACROSS);
      layout.labels.across = static_cast<std::int16_t>(*across);
      return;
    }
    if (keyword == "step" || keyword == "start" || keyword == "copies") {
      // Zero is refused even for the step. The sheet's width as the step is expressed by having no
      // such entry.
      std::optional<int> n = w.number(1, LABEL_NUMBER_MOST);
      if (!n || !w.at_end()) return ignore(l.number, BAD_LABEL_NUMBER);
      LabelLayout& labels = layout.labels;
      (keyword == "step" ? labels.step : keyword == "start" ? labels.start : labels.copies) =
          static_cast<std::int16_t>(*n);
      return;
    }
    if (keyword == HIDE_EMPTY_WORD) {
      std::vector<int> lines;
      // The ranges go into a local list first, so one bad range leaves all lines as they were.
      // Several entries add up, as lines are only switched on.
      if (!read_ranges(w.word(), lines) || !w.at_end()) return ignore(l.number, BAD_LINES);
      for (int line : lines) layout.hide_empty[static_cast<std::size_t>(line - 1)] = true;
      return;
    }
    if (keyword == "group") {
      std::optional<int> level = w.number(1, GROUP_LEVELS);
      if (!level) return ignore(l.number, BAD_GROUP_LEVEL);
      std::optional<std::string_view> key = w.name();
      if (!key || key->empty() || !w.at_end()) return ignore(l.number, NOT_READ);
      layout.group_keys[static_cast<std::size_t>(*level - 1)] = std::string(*key);
      // Remembered because a gap shows only after all entries are read, and the note must then
      // name this line.
      group_lines_[static_cast<std::size_t>(*level - 1)] = l.number;
      return;
    }
    keep(l.text);
  }

  void drop_groups_after_gap() {
    ReportLayout& layout = sheet_.layout;
    // With keys on levels 1 and 3, group_levels gives 1: the walk passes the empty level 2, then
    // notes and clears the key of level 3. No unused key stays behind to be taken up once level 2
    // gets one.
    for (int level = layout.group_levels(); level < GROUP_LEVELS; ++level) {
      std::string& key = layout.group_keys[static_cast<std::size_t>(level)];
      if (key.empty()) continue;
      ignore(group_lines_[static_cast<std::size_t>(level)], GAP_IN_GROUPS);
      key.clear();
    }
  }

  void section_entry(const EntryLine& l) {
    Words w(l.text);
    const std::string_view keyword = w.word();
    if (keyword != "line" && keyword != "lines") return;
    // The ranges are taken as a plain word and read only once the section word is known, so an
    // unknown setting is kept even if its ranges have another form.
    const std::string_view ranges = w.word();
    const std::string_view word = w.word();
    std::optional<LineSection> section;
    for (const SectionWord& s : SECTION_WORDS) {
      if (s.word != word) continue;
      LineSection ls{s.section, 0};
      if (s.leveled) {
        std::optional<int> level = w.number(1, GROUP_LEVELS);
        if (!level) return ignore(l.number, BAD_GROUP_LEVEL);
        // All groups have been read by now, so the key may stand further down in the part than
        // this entry.
        if (*level > sheet_.layout.group_levels()) return ignore(l.number, NO_SUCH_GROUP_LINES);
        ls.level = static_cast<std::uint8_t>(*level);
      }
      section = ls;
    }
    // A setting of lines that this version does not know: lines never move,
    // so it stays true of them.
    if (!section) return keep(l.text);
    std::vector<int> lines;
    if (!w.at_end() || !read_ranges(ranges, lines)) return ignore(l.number, BAD_LINES);
    for (int line : lines) sheet_.layout.lines[static_cast<std::size_t>(line - 1)] = *section;
  }

  // "5", "1-3" or lists of them joined by commas.
  static bool read_ranges(std::string_view text, std::vector<int>& lines) {
    if (text.empty()) return false;
    while (!text.empty()) {
      std::size_t comma = text.find(',');
      std::string_view range = text.substr(0, comma);
      text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
      // Refuses a comma at the end, as in "3,". An empty range elsewhere, as in ",3" or "3,,5",
      // fails below for want of a number.
      if (comma != std::string_view::npos && text.empty()) return false;
      std::size_t dash = range.find('-');
      std::string_view first = range.substr(0, dash);
      // "5" serves as its own end. In "1-3-5" the end is "3-5", which is no number, so the text is
      // refused.
      std::string_view last = dash == std::string_view::npos ? first : range.substr(dash + 1);
      std::optional<int> from = Words(first).number(1, SHEET_LINES);
      std::optional<int> to = Words(last).number(1, SHEET_LINES);
      if (!from || !to || *from > *to) return false;
      // "3,5-6" yields 3, 5 and 6. A line named twice appears twice, which does no harm as callers
      // only set a value for it.
      for (int i = *from; i <= *to; ++i) lines.push_back(i);
    }
    return true;
  }

  // The field that starts at the place, counted from 1 as the status line
  // does; the k-th of those that share it, in block order.
  SheetField* field_at(int line, int column, int k) const {
    for (SheetField* f : fields_) {
      // k goes down only for a field that starts at the place, since the tests before it must hold
      // first; with k at 2 the first match is passed over.
      if (f->line == line - 1 && f->column == column - 1 && --k == 0) return f;
    }
    return nullptr;
  }

  void field_entry(const EntryLine& l) {
    Words w(l.text);
    if (w.word() != "field") return;
    std::optional<int> line = w.number(1, SHEET_LINES);
    std::optional<int> column = w.number(1, 9999);
    if (!line || !column) return ignore(l.number, NOT_READ);
    int k = 1;
    if (w.peek().starts_with('#')) {
      std::string_view ordinal = w.word().substr(1);
      std::optional<int> n = Words(ordinal).number(1, 9999);
      if (!n) return ignore(l.number, NOT_READ);
      k = *n;
    }
    SheetField* field = field_at(*line, *column, k);
    if (field == nullptr) return ignore(l.number, NO_SUCH_FIELD);

    // Settings are read into a copy, so an entry refused further down leaves the field as it was.
    FieldFormat format = field->format;
    std::optional<std::string_view> source;
    bool scope_given = false;
    std::string_view kept;
    std::string_view why;
    while (why.empty() && !w.at_end()) {
      if (!setting(w, format, source, scope_given, why)) {
        // Reading stops at the first unknown word and keeps all that follows: were "shade"
        // unknown, "right shade 3 mark ," would align the field and keep "shade 3 mark ,", with
        // that mark not applied.
        kept = w.rest();
        break;
      }
    }
    if (!why.empty()) return ignore(l.number, why);

    const LineSection section = sheet_.layout.lines[static_cast<std::size_t>(field->line)];
    if (format.computed != Computed::none) {
      // The default depends on the line's section, which the pass before this one has settled.
      if (format.has_scope() && !scope_given) default_scope(format, section);
      Outcome refusal = computed_refusal(sheet_.layout, section, format);
      if (!refusal) return ignore(l.number, refusal.message());
    } else if (field->kind != FIELD_DATABASE && (!(format.number == NumberFormat{}) || format.close_up)) {
      // Unknown words alone do not lead here, so a literal can have words kept for it.
      return ignore(l.number, LITERAL_FORMAT);
    }
    // Done only after the last refusal, so that an ignored entry leaves no kept words behind.
    if (!kept.empty()) keep_for(format, kept);
    if (format.computed != Computed::none && !is_computed(*field)) {
      // A literal's text goes back to the pool before the pointer is dropped, or its room would
      // stay taken. The text of a database field is not the field's own and is left alone.
      if (field->kind == FIELD_LITERAL) sheet_.release_text(field->text);
      field->kind = FIELD_COMPUTED;
      field->text = nullptr;
    }
    // Must follow the change of kind, which clears the text. The field then points at the
    // catalogue's own name, not into the part's text, and at nothing when the catalogue has no
    // such name.
    if (source) field->text = sheet_.find_catalogue_name(std::string(*source).c_str());
    field->format = format;
  }

  // Reads one setting of a field into the format; false, reading nothing,
  // at a word this version does not know. `why` says what is wrong with a
  // setting it knows but cannot take.
  static bool setting(Words& w, FieldFormat& f, std::optional<std::string_view>& source, bool& scope_given,
                      std::string_view& why) {
    Words before = w;
    const std::string_view word = w.word();
    if (word == "left" || word == "right" || word == "centre" || word == "center") {
      // Both spellings are read, while format_words writes "centre" only.
      f.number.align = word == "left" ? Align::left : word == "right" ? Align::right : Align::centre;
      return true;
    }
    if (word == "decimals") {
      std::optional<int> n = w.number(0, NumberFormat::DECIMALS_MOST);
      // A known word with a bad value still returns true; the caller's loop ends because why is
      // set, and nothing is kept as unknown.
      if (!n) why = BAD_DECIMALS;
      else f.number.decimals = static_cast<std::int8_t>(*n);
      return true;
    }
    if (word == "thousands" || word == "mark") {
      std::optional<FormatMark> mark = read_mark(w.word(), word == "thousands");
      if (!mark) why = BAD_MARK;
      else (word == "thousands" ? f.number.thousands : f.number.mark) = *mark;
      return true;
    }
    if (word == "blank-when-zero") {
      f.number.blank_when_zero = true;
      return true;
    }
    if (word == CLOSE_UP_WORD) {
      f.close_up = true;
      return true;
    }
    for (const ComputedWord& c : COMPUTED_WORDS) {
      if (c.word != word) continue;
      // The format began as the field's own, so this also refuses a value in a second entry for a
      // field that already computes one.
      if (f.computed != Computed::none) {
        why = TWO_VALUES;
        return true;
      }
      f.computed = c.computed;
      if (f.takes_field()) {
        source = w.name();
        if (!source) why = NOT_READ;
      }
      if (f.has_scope()) read_scope(w, f, scope_given, why);
      return true;
    }
    // Steps back over the unknown word, so that it is the first of the words the caller keeps.
    w = before;
    return false;
  }

  static void read_scope(Words& w, FieldFormat& f, bool& scope_given, std::string_view& why) {
    // Only looked at, since the scope may be left out: a word such as "right" must remain for the
    // next setting.
    const std::string_view next = w.peek();
    if (next == "report" || next == "page") {
      w.word();
      f.scope = next == "report" ? Scope::report : Scope::page;
      f.level = 0;
      scope_given = true;
    } else if (next == "group") {
      w.word();
      std::optional<int> level = w.number(1, GROUP_LEVELS);
      if (!level) {
        why = BAD_GROUP_LEVEL;
        return;
      }
      f.scope = Scope::group;
      f.level = static_cast<std::uint8_t>(*level);
      scope_given = true;
    }
  }

  // Without a scope, a value counts over the group of the footer it stands
  // in, over the page in the page footer, and over the report elsewhere.
  static void default_scope(FieldFormat& f, LineSection section) {
    f.scope = Scope::report;
    f.level = 0;
    // A record number counts over the report even in a group footer, whereas another scoped value
    // in the footer of level 2 gets group 2.
    if (f.computed == Computed::record_number) return;
    if (section.section == Section::group_footer) {
      f.scope = Scope::group;
      f.level = section.level;
    } else if (section.section == Section::page_footer) {
      f.scope = Scope::page;
    }
  }

  static std::optional<FormatMark> read_mark(std::string_view word, bool may_be_none) {
    if (word == "space") return FormatMark::of(" ");
    // An empty mark means that no separator is written between the thousands; the decimal mark
    // cannot be empty.
    if (word == "none" && may_be_none) return FormatMark{};
    if (word.empty()) return std::nullopt;
    const TextChar c = char_at(word, 0);
    // The one character must fill the whole word: "," passes, ",," and "5" do not.
    if (c.bytes != word.size() || c.pc_byte || is_control_byte(word[0]) || (word[0] >= '0' && word[0] <= '9')) {
      return std::nullopt;
    }
    return FormatMark::of(word);
  }

  void keep_for(FieldFormat& f, std::string_view words) {
    std::vector<std::string>& kept = sheet_.layout.kept_field_entries;
    // kept counts from 1, with 0 for no words. A further entry for the same field adds to its
    // words, so "shade 3" and then "tilt" become "shade 3 tilt".
    if (f.kept != 0) {
      kept[f.kept - 1u] += " " + std::string(words);
    } else {
      kept.emplace_back(words);
      f.kept = static_cast<std::uint16_t>(kept.size());
    }
    applied_.kept_unknown = true;
  }

  Sheet& sheet_;
  std::span<SheetField* const> fields_;
  std::array<int, GROUP_LEVELS> group_lines_{};
  LayoutApplied applied_;
};

}  // namespace

void BlockCheck::add_line(std::string_view line) {
  // CRs at the line's end are left out, so a block gives the same check with either kind of line
  // end.
  for (char c : without_cr(line)) {
    // The cast keeps bytes above 127 from being sign-extended, which would change the upper bits
    // of the hash.
    hash_ ^= static_cast<unsigned char>(c);
    hash_ *= 0x100000001b3u;
  }
  // The line end is counted too, so the lines "ab" and "c" differ from "a" and "bc".
  hash_ ^= static_cast<unsigned char>('\n');
  hash_ *= 0x100000001b3u;
}

std::string BlockCheck::text() const {
  static constexpr std::string_view DIGITS = "0123456789abcdef";
  std::string text(16, '0');
  // Step i takes the i-th group of four bits from the low end and puts its digit i places from the
  // right, so small values keep their leading zeros.
  for (int i = 0; i < 16; ++i) text[static_cast<std::size_t>(15 - i)] = DIGITS[(hash_ >> (4 * i)) & 0xf];
  return text;
}

std::string block_check(std::string_view block_text) {
  BlockCheck check;
  std::size_t start = block_text.find('\n');  // past the marker line
  // start stands on the LF before the next line. A last line with or without its LF gives the same
  // check, as add_line counts one in any case, and a text of the marker line alone adds no line.
  while (start != std::string_view::npos && start + 1 < block_text.size()) {
    std::size_t end = block_text.find('\n', start + 1);
    check.add_line(block_text.substr(start + 1, end == std::string_view::npos ? end : end - start - 1));
    start = end;
  }
  return check.text();
}

LayoutFileText split_layout_file(std::string_view text) {
  LayoutFileText file;
  int number = 1;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    // The line keeps its LF and any CR, so what goes into the front or a part is the file's own
    // text.
    std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(line.size());
    std::string_view content = without_cr(line.back() == '\n' ? line.substr(0, line.size() - 1) : line);
    Words w(content);
    const std::string_view keyword = w.word();
    // A single blank after the word is needed, and all that follows it is the name, blanks
    // included.
    if (keyword == SHEET_WORD && content.size() > SHEET_WORD.size() && content[SHEET_WORD.size()] == ' ') {
      LayoutPart part;
      part.name = std::string(content.substr(SHEET_WORD.size() + 1));
      part.first_line = number;
      file.parts.push_back(std::move(part));
    } else if (!file.parts.empty() && keyword == CHECK_WORD && file.parts.back().check.empty()) {
      // The first check with a value counts; later ones in the same part stay in its text only.
      file.parts.back().check = std::string(w.word());
    }
    std::string& into = file.parts.empty() ? file.front : file.parts.back().text;
    into.append(line);
    // Only the last line can lack its LF. With one added, a part joined after it begins on a line
    // of its own.
    if (line.back() != '\n') into += '\n';
    ++number;
  }
  return file;
}

std::string join_layout_file(const LayoutFileText& file) {
  std::string text = file.front;
  // Each part's text includes its "sheet" line, so name, check and first_line are not needed here;
  // a changed part must have its text replaced.
  for (const LayoutPart& part : file.parts) text += part.text;
  return text;
}

std::string layout_part_text(std::string_view name, std::string_view check, const Sheet& sheet) {
  const ReportLayout& layout = sheet.layout;
  std::string fields;
  for (int line = 0; line < SHEET_LINES; ++line) {
    for (const SheetField* f = sheet.line_list(line); f != nullptr; f = f->next) {
      const FieldFormat& format = f->format;
      // A number beyond the list is treated as no kept words, which keeps the index further down
      // in range.
      const bool kept = format.kept != 0 && format.kept <= layout.kept_field_entries.size();
      if (!format.formatted() && !format.close_up && !kept) continue;
      fields += "field " + std::to_string(line + 1) + " " + std::to_string(f->column + 1);
      // Fields that start at one place are told apart by their order.
      int k = 1;
      // Counts the fields at the same column up to this one: the second gets "#2", and the first
      // normally none. The reader counts in block order, so the list must run in that order too.
      for (const SheetField* p = sheet.line_list(line); p != f; p = p->next) k += p->column == f->column ? 1 : 0;
      std::string words = field_format_words(format);
      // The place's "#k" is written for the first of them too when what
      // follows would read as one.
      const bool hash_next = !is_computed(*f) && words.empty() && kept &&
                             layout.kept_field_entries[format.kept - 1u].starts_with('#');
      if (k > 1 || hash_next) fields += " #" + std::to_string(k);
      if (is_computed(*f)) fields += " " + computed_words(*f);
      if (!words.empty()) fields += " " + words;
      // Kept words come last because the reader takes everything from the first unknown word on as
      // unknown; settings behind them would no longer be applied.
      if (kept) fields += " " + layout.kept_field_entries[format.kept - 1u];
      fields += '\n';
    }
  }
  const std::string sheet_entries = layout_sheet_entries(layout);
  // An empty text means the sheet needs no part at all, not even the "sheet" and "check" lines.
  if (sheet_entries.empty() && fields.empty()) return {};
  std::string part = "sheet " + std::string(name) + "\ncheck " + std::string(check) + "\n";
  return part + sheet_entries + fields;
}

std::string field_format_words(const FieldFormat& format) {
  std::string words = format_words(format.number);
  if (format.close_up) words += words.empty() ? std::string(CLOSE_UP_WORD) : " " + std::string(CLOSE_UP_WORD);
  return words;
}

std::string layout_sheet_entries(const ReportLayout& layout) {
  std::string sheet_entries;
  if (layout.date_format != DEFAULT_DATE_FORMAT) sheet_entries += "date-format " + layout.date_format + "\n";
  if (layout.time_format != DEFAULT_TIME_FORMAT) sheet_entries += "time-format " + layout.time_format + "\n";
  // Only the levels in use: a key after a level without one is none.
  for (int level = 1; level <= layout.group_levels(); ++level) {
    const std::string& key = layout.group_keys[static_cast<std::size_t>(level - 1)];
    sheet_entries += "group " + std::to_string(level) + " " + spelled_name(key) + "\n";
  }
  for (int line = 0; line < SHEET_LINES;) {
    const LineSection s = layout.lines[static_cast<std::size_t>(line)];
    // Runs are compared by section and level together, so a G1 line followed by a G2 line gives
    // two entries.
    int end = line + 1;
    while (end < SHEET_LINES && layout.lines[static_cast<std::size_t>(end)] == s) ++end;
    // Body runs are passed over without an entry, as a new layout has every line in the body.
    if (s.section != Section::body) {
      sheet_entries += end - line == 1 ? "line " + std::to_string(line + 1)
                                       : "lines " + std::to_string(line + 1) + "-" + std::to_string(end);
      sheet_entries += " " + section_words(s) + "\n";
    }
    line = end;
  }
  if (std::string hidden = ranges_text(layout.hide_empty); !hidden.empty()) {
    sheet_entries += std::string(HIDE_EMPTY_WORD) + " " + hidden + "\n";
  }
  const LabelLayout& labels = layout.labels;
  // Default labels to compare with. A step of 0 is thus never written, and the reader would refuse
  // it.
  const LabelLayout plain;
  if (labels.across != plain.across) sheet_entries += "across " + std::to_string(labels.across) + "\n";
  if (labels.step != plain.step) sheet_entries += "step " + std::to_string(labels.step) + "\n";
  if (labels.start != plain.start) sheet_entries += "start " + std::to_string(labels.start) + "\n";
  if (labels.copies != plain.copies) sheet_entries += "copies " + std::to_string(labels.copies) + "\n";
  // These already hold whole lines and only need their line end back.
  for (const std::string& entry : layout.kept_entries) sheet_entries += entry + "\n";
  return sheet_entries;
}

LayoutApplied apply_layout_part(const LayoutPart& part, Sheet& sheet, std::span<SheetField* const> block_fields) {
  return PartReader(sheet, block_fields).apply(part);
}

}  // namespace mivo
