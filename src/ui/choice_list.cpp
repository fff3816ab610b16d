// Choice entries of one width.
#include "ui/choice_list.h"

#include <algorithm>

#include "text/characters.h"

namespace mivo {

ChoiceList::ChoiceList(const std::vector<std::string>& texts, int cells) {
  int widest = 0;
  for (const std::string& text : texts) {
    const TextPrefix cut = first_cells(text, cells);
    texts_.push_back(text.substr(0, cut.bytes));
    widest = std::max(widest, cut.width);
  }
  for (std::string& text : texts_) text.append(static_cast<std::size_t>(widest - text_width(text)), ' ');
  // The texts are in place for good: the entries may point into them.
  for (const std::string& text : texts_) items_.push_back({ENTRY_KEY, text});
}

}  // namespace mivo
