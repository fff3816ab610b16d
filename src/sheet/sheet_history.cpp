// Keeping, undoing and redoing the sheet's states.
#include "sheet/sheet_history.h"

#include <algorithm>

namespace mivo {

// Steps through whole copies of the sheet's model, where current_ is the index of the state in
// force and stored_ that of the state last stored, if it is still held. record appends behind
// current_, while undo and redo move current_ by one through put_back. Whatever removes states
// must correct both indexes.
void SheetHistory::start(const Sheet& sheet) {
  states_.clear();
  const SheetPlace at = cursor_place(sheet);
  states_.push_back({sheet.model(), at, at});
  current_ = 0;
  stored_.reset();
  if (!sheet.modified) stored_ = 0;
}

bool SheetHistory::record(const Sheet& sheet, SheetPlace from, SheetPlace to) {
  if (states_.empty()) start(sheet);
  if (sheet.model() == states_[current_].model) return false;
  states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, states_.end());
  // The stored state was among the redo steps just erased.
  if (stored_ && *stored_ > current_) stored_.reset();
  states_.push_back({sheet.model(), from, to});
  ++current_;
  // 1000 steps need 1001 states. Once the oldest goes, the indexes drop by one, and a stored state
  // at 0 is gone.
  if (states_.size() > STEPS_MAX + 1) {
    states_.pop_front();
    --current_;
    if (stored_) stored_ = *stored_ == 0 ? std::nullopt : std::optional<std::size_t>(*stored_ - 1);
  }
  return true;
}

void SheetHistory::stored(const Sheet& sheet, SheetPlace at) {
  record(sheet, at, at);
  stored_ = current_;
}

bool SheetHistory::undo(Sheet& sheet) {
  if (current_ == 0) return false;
  const SheetPlace from = states_[current_].from;
  put_back(sheet, current_ - 1, from);
  return true;
}

bool SheetHistory::redo(Sheet& sheet) {
  if (current_ + 1 >= states_.size()) return false;
  put_back(sheet, current_ + 1, states_[current_ + 1].to);
  return true;
}

void SheetHistory::put_back(Sheet& sheet, std::size_t i, SheetPlace cursor) {
  current_ = i;
  sheet.restore(states_[i].model);
  // The cell is on the sheet as it is now, whose width the step may have changed.
  const int last_column = std::max(sheet.settings.width - 1, 0);
  sheet.cursor_column = static_cast<std::int16_t>(std::clamp<int>(cursor.column, 0, last_column));
  sheet.cursor_line = static_cast<std::int16_t>(std::clamp<int>(cursor.line, 0, SHEET_LINES - 1));
  // An empty stored_ equals no index, so the sheet then counts as modified.
  sheet.modified = stored_ != current_;
}

}  // namespace mivo
