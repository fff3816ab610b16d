// The menus whose entries are names handed out by the layers below: the
// database's field names and the sheets of the sheets file.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "ui/menu_item.h"

namespace mivo {

// One entry per name, in the names' order, each with ENTRY_KEY. The entries
// refer to the names' own bytes, which must outlive them.
std::vector<MenuItem> name_menu(std::span<const std::string_view> names);
std::vector<MenuItem> name_menu(std::span<const char* const> names);

}  // namespace mivo
