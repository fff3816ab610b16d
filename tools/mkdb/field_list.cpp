// Reading the --fields list, name by name.
#include "mkdb/field_list.h"

#include <optional>

#include "db/database_format.h"

namespace mivo::mkdb {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Walks the list and reads one name at a time.
class ListScanner {
 public:
  explicit ListScanner(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ >= text_.size(); }
  // True, and past it, when the character stands here.
  bool take(char c) {
    if (at_end() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  // A name, bare or quoted; nothing, with the problem (said of the item),
  // when a quote is not closed or text follows the closing quote.
  // `empty_bare` is set for a bare name with no text.
  std::optional<std::string> name(std::string& problem, bool& empty_bare) {
    empty_bare = false;
    skip_blanks();
    if (take('"')) return quoted(problem);
    const std::size_t start = pos_;
    while (!at_end() && text_[pos_] != ',' && text_[pos_] != '=') ++pos_;
    std::string_view bare = text_.substr(start, pos_ - start);
    while (!bare.empty() && is_blank(bare.front())) bare.remove_prefix(1);
    while (!bare.empty() && is_blank(bare.back())) bare.remove_suffix(1);
    empty_bare = bare.empty();
    return std::string(bare);
  }

 private:
  void skip_blanks() {
    while (!at_end() && is_blank(text_[pos_])) ++pos_;
  }
  std::optional<std::string> quoted(std::string& problem) {
    std::string name;
    for (;;) {
      if (at_end()) {
        problem = "opens a quote that is not closed";
        return std::nullopt;
      }
      char c = text_[pos_++];
      if (c != '"') {
        name += c;
      } else if (take('"')) {
        name += '"';
      } else {
        break;
      }
    }
    skip_blanks();
    if (!at_end() && text_[pos_] != ',' && text_[pos_] != '=') {
      problem = "has text after a closing quote";
      return std::nullopt;
    }
    return name;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// Reads one item, COLUMN or COLUMN=NAME, into `field`; what is wrong with
// it, said after "item N", or "".
std::string read_item(ListScanner& scan, FieldChoice& field) {
  std::string problem;
  bool empty = false;
  std::optional<std::string> column = scan.name(problem, empty);
  if (!column) return problem;
  if (empty) return "names no column";
  field = {*column, *column};
  if (!scan.take('=')) return "";
  std::optional<std::string> name = scan.name(problem, empty);
  if (!name) return problem;
  if (empty) return "gives no name after \"=\"";
  if (scan.take('=')) return "holds a second \"=\"; a name that holds one goes in double quotes";
  field.name = *name;
  return "";
}

// Why the field cannot follow those read before it, or "".
std::string check_field(const FieldChoice& field, const std::vector<FieldChoice>& before) {
  const std::string number = std::to_string(before.size() + 1);
  if (field.name.empty()) return "item " + number + " takes a column without a name; give the field one with =NAME";
  if (field.name.find_first_of("\r\n") != std::string::npos) {
    return "the name of field " + number + " holds a line break";
  }
  for (std::size_t j = 0; j < before.size(); ++j) {
    if (before[j].name == field.name) {
      return "fields " + std::to_string(j + 1) + " and " + number + " would have the same name \"" + field.name + "\"";
    }
  }
  return "";
}

// The list's first problem, or "".
std::string read_items(std::string_view text, std::vector<FieldChoice>& fields) {
  ListScanner scan(text);
  for (;;) {
    FieldChoice field;
    std::string problem = read_item(scan, field);
    if (!problem.empty()) return "item " + std::to_string(fields.size() + 1) + " " + problem;
    // Past what a database holds the list is refused anyway: the rest is
    // only read and counted.
    if (fields.size() < FIELDS_MAX) problem = check_field(field, fields);
    if (!problem.empty()) return problem;
    fields.push_back(std::move(field));
    if (scan.at_end()) return "";
    scan.take(',');
  }
}

}  // namespace

Result<std::vector<FieldChoice>> read_field_list(std::string_view text) {
  std::vector<FieldChoice> fields;
  std::string problem = read_items(text, fields);
  if (problem.empty() && fields.size() > FIELDS_MAX) {
    problem = std::to_string(fields.size()) + " fields; a database holds at most " + std::to_string(FIELDS_MAX);
  }
  if (!problem.empty()) return Outcome::failed("--fields " + std::string(text) + ": " + problem, Failure::invalid);
  return fields;
}

}  // namespace mivo::mkdb
