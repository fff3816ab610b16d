// The changes made to the current sheet since it was loaded or started, to
// be undone and redone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "sheet/sheet.h"

namespace mivo {

// A cell of the sheet where the cursor stands.
struct SheetPlace {
  std::int16_t column = 0;
  std::int16_t line = 0;

  bool operator==(const SheetPlace&) const = default;
};

inline SheetPlace cursor_place(const Sheet& sheet) { return {sheet.cursor_column, sheet.cursor_line}; }

// The states of the sheet's model one after another, each kept whole (a
// sheet is small), with where the cursor stood when the change that led to
// it began and when it ended. Whatever the model holds is covered, so a new
// kind of change needs no code here. Only memory is touched: never the
// sheets file.
class SheetHistory {
 public:
  // The oldest steps go beyond this many.
  static constexpr std::size_t STEPS_MAX = 1000;

  // A new history whose one state is the sheet as it is now; that state is
  // what the sheets file holds when the sheet is not modified.
  void start(const Sheet& sheet);
  // After anything that may have changed the sheet: a model that differs
  // from the current state becomes the next step, and the steps that could
  // have been redone are gone. `from` is where the cursor stood as the
  // change began, `to` where it stands now. True when a step was added.
  bool record(const Sheet& sheet, SheetPlace from, SheetPlace to);
  // The sheet as it is now was stored: records it first if it changed.
  void stored(const Sheet& sheet, SheetPlace at);

  // Puts the state before the last step back, the cursor where that step
  // began; false when there is none.
  bool undo(Sheet& sheet);
  // Puts the state after the next step back, the cursor where that step
  // ended; false when there is none.
  bool redo(Sheet& sheet);

  // Steps that can be undone, and redone.
  std::size_t undo_steps() const { return current_; }
  std::size_t redo_steps() const { return states_.empty() ? 0 : states_.size() - 1 - current_; }

 private:
  struct State {
    SheetModel model;
    SheetPlace from;  // of the change that led here
    SheetPlace to;
  };
  // Puts state i in place with the cursor there; the modified flag is off
  // only for the stored state.
  void put_back(Sheet& sheet, std::size_t i, SheetPlace cursor);

  std::deque<State> states_;
  std::size_t current_ = 0;
  std::optional<std::size_t> stored_;  // the state the sheets file holds, when one does
};

}  // namespace mivo
