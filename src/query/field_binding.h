// The field names of conditions and sort keys bound to the fields of a database.
#pragma once

#include <string>
#include <string_view>

#include "db/catalogue.h"
#include "query/condition.h"

namespace mivo::query {

// Gives the field name the position of the catalogue's field of that name,
// byte for byte; false, and the name left unbound, when there is none.
bool bind_field(FieldName& field, const Catalogue& catalogue);

// A field name as an expression writes it: as a bare word where it can be
// one, else in [ ].
std::string written_field(std::string_view name);

}  // namespace mivo::query
