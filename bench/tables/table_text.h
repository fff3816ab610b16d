// The tables of figures as Markdown: numbers written out, rows, and whether every target is met.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace mivo::bench {

inline std::string fixed(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

inline std::string whole(double v) { return fixed(v, 0); }

// A whole number with its thousands set off: 65,535.
inline std::string counted(double v) {
  std::string digits = whole(v);
  for (int at = static_cast<int>(digits.size()) - 3; at > (digits[0] == '-' ? 1 : 0); at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

// A table: its Markdown text, and whether every figure in it meets its target.
struct Table {
  std::string text;
  bool all_met = true;
};

// Builds a table row by row: the header's cells, then one row of cells and
// a judgement each ("yes", "**no**", or a text for a figure not judged).
class TableText {
 public:
  explicit TableText(const std::vector<std::string>& header) {
    text_ = "|";
    std::string rule = "|";
    for (const std::string& cell : header) {
      text_ += " " + cell + " |";
      rule += "---|";
    }
    text_ += "\n" + rule + "\n";
  }
  void row(const std::vector<std::string>& cells, bool met) { row(cells, met ? "yes" : "**no**", met); }
  // A row whose last cell is the given text; `met` says whether it counts as met.
  void row(const std::vector<std::string>& cells, const std::string& judgement, bool met) {
    text_ += "|";
    for (const std::string& cell : cells) text_ += " " + cell + " |";
    text_ += " " + judgement + " |\n";
    all_met_ = all_met_ && met;
  }
  void note(const std::string& line) { notes_ += "\n" + line + "\n"; }
  void missed() { all_met_ = false; }
  Table done() const { return {text_ + notes_, all_met_}; }

 private:
  std::string text_;
  std::string notes_;
  bool all_met_ = true;
};

}  // namespace mivo::bench
