// The words of computed values.
#include "sheet/computed_words.h"

namespace mivo {

// Builds the text of a computed value: computed_words() starts with the word from the
// COMPUTED_WORDS table, then adds the name, bracketed by spelled_name() where needed, and the
// scope if the format has them.
std::string_view computed_word(Computed computed) {
  for (const ComputedWord& w : COMPUTED_WORDS) {
    if (w.computed == computed) return w.word;
  }
  return {};
}

std::string spelled_name(std::string_view name) {
  bool plain = !name.empty() && name.front() != '[';
  for (char c : name) plain = plain && c != ' ' && c != '\t';
  // The name goes inside unchanged: "[a" becomes "[[a]".
  return plain ? std::string(name) : "[" + std::string(name) + "]";
}

std::string computed_words(const SheetField& field) {
  const FieldFormat& f = field.format;
  std::string words(computed_word(f.computed));
  if (f.takes_field()) words += " " + spelled_name(field.text != nullptr ? field.text : "");
  if (f.has_scope()) {
    if (f.scope == Scope::report) words += " report";
    if (f.scope == Scope::page) words += " page";
    if (f.scope == Scope::group) words += " group " + std::to_string(f.level);
  }
  return words;
}

}  // namespace mivo
