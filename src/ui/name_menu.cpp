// The menus of names.
#include "ui/name_menu.h"

namespace mivo {
namespace {

// Builds the entries for both overloads: the loop variable turns a string_view or a C string into
// a view, so no name may be a null pointer.
template <typename Name>
std::vector<MenuItem> entries(std::span<const Name> names) {
  std::vector<MenuItem> items;
  items.reserve(names.size());
  for (std::string_view name : names) items.push_back(MenuItem{ENTRY_KEY, name});
  return items;
}

}  // namespace

std::vector<MenuItem> name_menu(std::span<const std::string_view> names) { return entries(names); }

std::vector<MenuItem> name_menu(std::span<const char* const> names) { return entries(names); }

}  // namespace mivo
