// Finding a field name among the catalogue's fields.
#include "query/field_binding.h"

#include "query/expression_reader.h"

namespace mivo::query {

bool bind_field(FieldName& field, const Catalogue& catalogue) {
  // No field name of a catalogue holds a NUL byte; find_field reads a name to its first.
  if (field.name.find('\0') == std::string::npos) field.position = catalogue.find_field(field.name.c_str());
  return field.position >= 0;
}

std::string written_field(std::string_view name) {
  return is_bare_field_name(name) ? std::string(name) : "[" + std::string(name) + "]";
}

}  // namespace mivo::query
