// Help on a key: what a window's or a widget's keys do, shown on F1.
#pragma once

#include <span>
#include <string_view>

namespace mivo {

// A page of help. A line "keys\twhat they do" shows its keys in a column of
// their own; a line without a tab shows as it is.
struct HelpPage {
  std::string_view title;
  std::span<const std::string_view> lines;
};

// Opens help windows.
class HelpDisplay {
 public:
  virtual ~HelpDisplay() = default;
  // Shows the page until the user closes it, then puts back what it covered.
  virtual void show_help(const HelpPage& page) const = 0;
};

// Where a widget's F1 goes: the display, and a page to show there in place
// of the widget's own (a form shows its own in the prompts of its inputs).
// A widget with no display takes F1 for a key it does not know.
struct WidgetHelp {
  const HelpDisplay* display = nullptr;
  const HelpPage* page = nullptr;

  bool available() const { return display != nullptr; }
  void show(const HelpPage& own) const {
    if (display != nullptr) display->show_help(page != nullptr ? *page : own);
  }
};

}  // namespace mivo
