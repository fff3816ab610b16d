// Writing a sheet as a template.
#include <algorithm>
#include <map>
#include <string>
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

std::string place(const SheetField& f) {
  return "line " + std::to_string(f.line + 1) + ", column " + std::to_string(f.column + 1);
}

// A control character other than a tab, which a header line may hold.
bool has_control(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return is_control_byte(c) && c != '\t'; });
}

// A text that the picture shows as it is: no byte that is written \xNN in
// a marker, no tab, no two blanks in a row, and something other than blanks.
bool shows_bare(std::string_view text) {
  if (text.empty() || text.find("  ") != std::string_view::npos) return false;
  if (text.find_first_not_of(' ') == std::string_view::npos) return false;
  // Only a backslash is written otherwise, doubled.
  const auto backslashes = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\\'));
  return words::escaped(text, "").size() == text.size() + backslashes;
}

// The text of a literal outside a marker: braces doubled.
std::string bare_text(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '{' || c == '}') out += c;
  }
  return out;
}

// A database field's name inside a marker: the characters that end or
// begin something there, and blanks at its ends, after a backslash.
std::string marker_name(std::string_view name) {
  std::string text = words::escaped(name, ":}");
  if (!text.empty() && (text.front() == ' ' || text.front() == '"' || text.front() == '=')) text.insert(0, "\\");
  if (text.size() > 1 && text.back() == ' ') text.insert(text.size() - 1, "\\");
  return text;
}

class TemplateWriter {
 public:
  explicit TemplateWriter(const Sheet& sheet) : sheet_(sheet) {}

  Result<std::string> write(std::string_view name) {
    if (Outcome refusal = sheet_name_refusal(name); !refusal) return refuse(std::string(refusal.message()));
    if (name.front() == ' ' || name.back() == ' ') {
      return refuse("a name that begins or ends with a blank is not written in a template: give the name with --name");
    }
    const ReportLayout& layout = sheet_.layout;
    if (!layout.kept_entries.empty() || !layout.kept_field_entries.empty()) {
      return refuse(
          "its entries in the layout file include some this version does not know, which a template "
          "cannot carry");
    }
    if (layout.date_format.empty() || has_control(layout.date_format) || layout.time_format.empty() ||
        has_control(layout.time_format)) {
      return refuse("a date or time format holds a control character");
    }
    for (int level = 0; level < layout.group_levels(); ++level) {
      if (has_control(layout.group_keys[static_cast<std::size_t>(level)])) {
        return refuse("a group key holds a control character");
      }
    }
    choose_flags();
    std::string pictures;
    for (int line = 0; line < SHEET_LINES; ++line) {
      std::string picture;
      if (!picture_line(line, picture)) return refuse(refusal_);
      pictures += picture + "\n";
    }
    while (pictures.ends_with("\n\n")) pictures.pop_back();
    if (pictures == "\n") pictures.clear();

    const SheetSettings& s = sheet_.settings;
    std::string text = std::string(words::FIRST_LINE) + "\n";
    text += std::string(words::SHEET) + " " + std::string(name) + "\n";
    text += std::string(words::INDENT) + " " + std::to_string(s.indent) + "\n";
    text += std::string(words::WIDTH) + " " + std::to_string(s.width) + "\n";
    text += std::string(words::SPACING) + " " + std::to_string(s.spacing) + "\n";
    text += std::string(words::PAGE_SIZE) + " " + std::to_string(s.page_size) + "\n";
    text += std::string(words::REPEAT_RECORDS) + " " +
            (s.repeat_records == 0   ? std::string("yes")
             : s.repeat_records == 1 ? std::string("no")
                                     : std::to_string(s.repeat_records)) +
            "\n";
    text += std::string(words::FIELD_FLAGS) + " " + words::flags_words(field_flags_) + "\n";
    text += std::string(words::LITERAL_FLAGS) + " " + words::flags_words(literal_flags_) + "\n";
    text += field_orders();
    text += layout_sheet_entries(layout);
    return text + "\n" + pictures;
  }

 private:
  static Outcome refuse(std::string why) { return Outcome::failed(std::move(why), Failure::refused); }

  // The flags most of the fields, and most of the literals, have: the
  // header says them, and a marker only how its own differ.
  void choose_flags() {
    std::map<std::int16_t, int> fields;
    std::map<std::int16_t, int> literals;
    for (int line = 0; line < SHEET_LINES; ++line) {
      for (const SheetField* f = sheet_.line_list(line); f != nullptr; f = f->next) {
        if (!words::flags_sayable(f->flags)) continue;
        ++(f->kind == FIELD_LITERAL ? literals : fields)[f->flags];
      }
    }
    auto most = [](const std::map<std::int16_t, int>& counts) {
      std::int16_t chosen = words::DEFAULT_FLAGS;
      int best = counts.contains(chosen) ? counts.at(chosen) : 0;
      for (const auto& [flags, n] : counts) {
        if (n > best) {
          chosen = flags;
          best = n;
        }
      }
      return chosen;
    };
    field_flags_ = most(fields);
    literal_flags_ = most(literals);
  }

  // The words of a marker after the length that make the field's flags of
  // the header's.
  static std::string flag_words(std::int16_t header, std::int16_t flags) {
    if (!words::flags_sayable(flags)) return "flags " + std::to_string(flags);
    return words::flag_changes(header, flags);
  }

  // The fields of the line in the picture's order: by column, those of one
  // column in the order of the line's list.
  std::vector<const SheetField*> in_picture_order(int line) const {
    std::vector<const SheetField*> fields;
    for (const SheetField* f = sheet_.line_list(line); f != nullptr; f = f->next) fields.push_back(f);
    std::stable_sort(fields.begin(), fields.end(),
                     [](const SheetField* a, const SheetField* b) { return a->column < b->column; });
    return fields;
  }

  bool picture_line(int line, std::string& out) {
    const std::vector<const SheetField*> fields = in_picture_order(line);
    int column = 0;
    bool last_bare = false;  // the item before was written as text, not as a marker
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const SheetField& f = *fields[i];
      if (f.column < 0) return refused("a field starts before the sheet's first column, at " + place(f));
      if (f.length < 0) return refused("a field has a negative length, at " + place(f));
      if (f.column < column) return refused("two fields overlap, at " + place(f));
      const int gap = f.column - column;
      const SheetField* next = i + 1 < fields.size() ? fields[i + 1] : nullptr;
      const int gap_after = next != nullptr ? next->column - (f.column + f.length) : -1;
      out.append(static_cast<std::size_t>(gap), ' ');
      std::string item;
      const bool bare = f.kind == FIELD_LITERAL && literal_bare(f, gap, i == 0, last_bare, next, gap_after);
      if (bare) {
        item = bare_text(f.text);
      } else if (!marker(f, item)) {
        return false;
      }
      out += item;
      last_bare = bare;
      column = f.column + f.length;
    }
    return true;
  }

  // True when the literal can stand as text in the picture and be read
  // back as this very field: a text the picture shows as it is, of its
  // length and with the header's flags, whose blanks at its ends and on
  // either side are read as its own or as columns between as they are.
  bool literal_bare(const SheetField& f, int gap, bool first, bool last_bare, const SheetField* next,
                    int gap_after) const {
    const std::string_view text = f.text != nullptr ? std::string_view(f.text) : std::string_view();
    if (!shows_bare(text) || f.flags != literal_flags_ || f.length != text_width(text)) return false;
    // Before: the line's start, columns enough not to be read as its own
    // blank, or a marker right before it.
    if (text.front() == ' ' && (first || gap != 0 || last_bare)) return false;
    if (!first && (last_bare ? gap < 2 : gap == 1)) return false;
    // After: the line's end, columns enough, or a marker right after it
    // (a literal right after this one is written as a marker).
    if (next == nullptr) return text.back() != ' ';
    if (text.back() == ' ') return gap_after == 0;
    return gap_after != 1;
  }

  bool marker(const SheetField& f, std::string& out) {
    const FieldFormat& format = f.format;
    std::string settings;
    auto add = [&settings](const std::string& w) {
      if (!w.empty()) settings += " " + w;
    };
    if (f.kind == FIELD_LITERAL) {
      const std::string_view text = f.text != nullptr ? std::string_view(f.text) : std::string_view();
      out = "{\"" + words::escaped(text, "\"") + "\"";
      add(flag_words(literal_flags_, f.flags));
      if (f.length != text_width(text) || !settings.empty()) out += ":" + std::to_string(f.length) + settings;
      out += "}";
      return true;
    }
    if (is_computed(f)) {
      out = "{=" + words::escaped(computed_words(f), ":}");
    } else if (f.kind == FIELD_DATABASE) {
      if (f.text == nullptr) {
        return refused("a database field at " + place(f) + " has a name the database does not have");
      }
      out = "{" + marker_name(f.text);
    } else {
      return refused("a field at " + place(f) + " is of a kind this version does not know (" + std::to_string(f.kind) +
                     ")");
    }
    add(flag_words(field_flags_, f.flags));
    add(field_format_words(format));
    out += ":" + std::to_string(f.length) + settings + "}";
    return true;
  }

  // The header's field-order entries: the order of the sheets file where
  // it is not the picture's, left to right.
  std::string field_orders() const {
    std::vector<std::vector<int>> orders;
    int forward = 0;
    int backward = 0;
    for (int line = 0; line < SHEET_LINES; ++line) {
      const std::vector<const SheetField*> picture = in_picture_order(line);
      std::vector<int> order;
      for (const SheetField* f = sheet_.line_list(line); f != nullptr; f = f->next) {
        order.push_back(static_cast<int>(std::find(picture.begin(), picture.end(), f) - picture.begin()));
      }
      bool is_forward = true;
      bool is_backward = true;
      for (std::size_t i = 0; i < order.size(); ++i) {
        is_forward = is_forward && order[i] == static_cast<int>(i);
        is_backward = is_backward && order[i] == static_cast<int>(order.size() - 1 - i);
      }
      if (order.size() > 1) {
        forward += is_forward ? 1 : 0;
        backward += is_backward ? 1 : 0;
      }
      orders.push_back(std::move(order));
    }
    const bool right_to_left = backward > forward;
    std::string text = right_to_left ? std::string(words::FIELD_ORDER) + " " + std::string(words::RIGHT_TO_LEFT) + "\n"
                                     : std::string();
    for (std::size_t line = 0; line < orders.size(); ++line) {
      const std::vector<int>& order = orders[line];
      bool as_default = true;
      for (std::size_t i = 0; i < order.size(); ++i) {
        as_default = as_default && order[i] == static_cast<int>(right_to_left ? order.size() - 1 - i : i);
      }
      if (as_default) continue;
      text += std::string(words::FIELD_ORDER) + " " + std::to_string(line + 1);
      for (int place : order) text += " " + std::to_string(place + 1);
      text += "\n";
    }
    return text;
  }

  bool refused(std::string why) {
    refusal_ = std::move(why);
    return false;
  }

  const Sheet& sheet_;
  std::int16_t field_flags_ = words::DEFAULT_FLAGS;
  std::int16_t literal_flags_ = words::DEFAULT_FLAGS;
  std::string refusal_;
};

}  // namespace

Result<std::string> write_template(std::string_view name, const Sheet& sheet) {
  return TemplateWriter(sheet).write(name);
}

void in_file_order(Sheet& sheet) {
  for (int line = 0; line < SHEET_LINES; ++line) {
    std::vector<SheetField*> fields;
    for (SheetField* f = sheet.line_list(line); f != nullptr; f = f->next) fields.push_back(f);
    for (SheetField* f : fields) sheet.unlink_field(f);
    for (SheetField* f : fields) sheet.link_field(static_cast<std::int16_t>(line), f);
  }
}

}  // namespace mivo
