// The database catalogue: the field names from the header block of the .db file.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "ui/menu_item.h"

namespace mivo {

constexpr std::size_t HEADER_BYTES = 1024;
constexpr int FIELDS_MAX = 16;

class Catalogue {
 public:
  Catalogue() = default;
  // The names and the menu entries point into the header block, so a copy
  // would point into the block it was copied from.
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  // The header block, to be filled with the first 1024 bytes of the file
  // before build() is called.
  std::array<char, HEADER_BYTES>& header() { return header_; }

  // Builds the catalogue from the header block: names become terminated texts
  // inside the block. False when the header cannot be a database header.
  bool build();

  int field_count() const { return field_count_; }
  // The catalogue's own name text of field i; these references stay valid
  // for the life of the catalogue.
  const char* field_name(int i) const { return field_names_[static_cast<std::size_t>(i)]; }
  // One menu entry per field, in field order.
  std::span<const MenuItem> field_name_menu() const {
    return {menu_.data(), static_cast<std::size_t>(field_count_)};
  }
  // The position of the first field whose name equals the text exactly, or -1.
  int find_field(const char* name) const;
  // The catalogue's own name equal to the text, or nullptr.
  const char* find_name(const char* name) const;
  // True when the other catalogue names the same fields, byte for byte, in the same order.
  bool same_fields(const Catalogue& other) const;

 private:
  std::array<char, HEADER_BYTES> header_{};
  int field_count_ = 0;
  std::array<const char*, FIELDS_MAX> field_names_{};
  std::array<MenuItem, FIELDS_MAX> menu_{};
};

}  // namespace mivo
