// The demo's customers, as many as a database holds, and the demo's sheets beside them.
#pragma once

#include <string>

namespace mivo::bench {

// The rows of the CSV file: the most records a database holds.
constexpr int PHONE_LIST_ROWS = 65535;
// The sheet of examples/demo/demo.rs the report runs through.
constexpr const char* PHONE_LIST_SHEET = "Phone list";

// Writes "<folder>/phones.csv", with the columns of the demo's
// customers.csv and PHONE_LIST_ROWS made-up customers; imports it with
// mivo_mkdb as a user does (every record tagged, the index in the file's
// order) into the database "<folder>/phones", and copies the demo's sheets
// file beside it as "phones.rs". The database's base name. Throws when
// something fails.
std::string write_phone_list(const std::string& folder, const std::string& mkdb_binary);

}  // namespace mivo::bench
