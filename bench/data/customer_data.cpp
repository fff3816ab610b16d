// Made-up customers with plausible values of every length, and the sheet of their report.
#include "data/customer_data.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "sheet/field.h"

namespace mivo::bench {
namespace {


// Builds a CSV file of invented customers and the report sheet that lays them out. Each value of a
// row is computed from the record number alone, so a record reads the same in every run, however
// many rows are written. write_customer_csv() writes the names from customer_fields() first, then
// one customer_row() per record, whose values must stand in that same order. customer_sheet()
// refers to the fields by those names, so renaming a field means changing it there too.
constexpr std::array<const char*, 25> SURNAMES{
    "Hansen", "Berg",  "Jensen", "Dahl",  "Olsen",   "Moen",    "Larsen", "Bakke",  "Andersen",
    "Lund",   "Strand", "Pedersen", "Haugen", "Nilsen", "Eide",  "Karlsen", "Solberg", "Johansen",
    "Holm",   "Vik",   "Isaksen", "Foss",  "Aas",     "Ruud",    "Lie"};
constexpr std::array<const char*, 16> GIVEN{"Anna", "Bjorn", "Clara", "Dag",   "Eva",  "Frode", "Greta", "Hakon",
                                            "Ingrid", "Jon", "Kari",  "Lars",  "Marit", "Nils", "Oda",  "Per"};
constexpr std::array<const char*, 16> CITIES{"Oslo",     "Bergen",   "Trondheim", "Stavanger", "Tromso",  "Bodo",
                                             "Alesund",  "Drammen",  "Fredrikstad", "Sandnes", "Kristiansand",
                                             "Skien",    "Hamar",    "Larvik",    "Molde",     "Gjovik"};
constexpr std::array<const char*, 8> STREETS{"Storgata", "Kirkeveien", "Parkveien", "Skolegata",
                                             "Strandveien", "Bjerkeveien", "Fjordgata", "Torget"};
constexpr std::array<const char*, 6> COMPANIES{"Nordlys", "Fjell", "Havbris", "Skog", "Elvekraft", "Bryggen"};
constexpr std::array<const char*, 5> COMPANY_KINDS{"AS", "Handel AS", "Konsult", "og Sonner", "Verksted"};
constexpr std::array<const char*, 6> TITLES{"Owner", "Manager", "Buyer", "Accountant", "Director of purchasing",
                                            "Clerk"};
constexpr std::array<const char*, 4> STATUSES{"active", "closed", "pending", "overdue"};
constexpr std::array<const char*, 12> WORDS{"delivery", "weekly", "invoice", "call", "before", "noon",
                                            "prefers", "e-mail", "discount", "agreed", "spring", "order"};

// A fixed pseudo-random number for record r and a salt.
std::uint64_t mix(int r, int salt) {
  // The salt tells apart the values drawn for one record, so each use needs its own. Unsigned
  // overflow wraps by definition, which keeps the numbers the same on every platform.
  std::uint64_t z = static_cast<std::uint64_t>(r) * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(salt);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// N is taken from the list, so adding or removing one entry changes the choice for nearly all
// records.
template <std::size_t N>
const char* pick(const std::array<const char*, N>& list, int r, int salt) {
  return list[mix(r, salt) % N];
}

// Changes A to Z only, whatever the locale; other bytes stay as they are.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

std::string customer_row(int r) {
  std::string surname = pick(SURNAMES, r, 1);
  const std::string given = pick(GIVEN, r, 2);
  const std::string email = lower(given) + "." + lower(surname) + "@example.no";
  if (mix(r, 3) % 10 == 0) surname = [&] {  // a tenth written in capitals
    std::string upper = surname;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return upper;
  }();
  char number[64];
  // Every record has its own balance, -3000.00 to 6999.99, so that sorting
  // by city and balance leaves no ties.
  long cents = static_cast<long>(static_cast<std::uint64_t>(r) * 7919u % 1000000u) - 300000;
  // The sign is written apart because dividing to whole units would lose it for small debts: -50
  // cents gives "-0.50". Record 1 has 7919 - 300000 = -292081 cents, written "-2920.81".
  std::snprintf(number, sizeof number, "%s%ld.%02ld", cents < 0 ? "-" : "", std::labs(cents) / 100,
                std::labs(cents) % 100);
  // Copied out here because the phone number below reuses the buffer.
  const std::string balance = number;
  std::string note;
  // From 0 to 39 words, so a note can be empty. The salts 101 to 139 stay clear of those of the
  // other fields.
  for (int n = static_cast<int>(mix(r, 4) % 40); n > 0; --n) {
    note += (note.empty() ? "" : " ") + std::string(pick(WORDS, r, 100 + n));
  }
  // The first pair runs from 10 to 99, the others from 00 to 99 with a leading zero, so a number
  // is always 15 characters long.
  std::snprintf(number, sizeof number, "+47 %02d %02d %02d %02d", static_cast<int>(mix(r, 5) % 90 + 10),
                static_cast<int>(mix(r, 6) % 100), static_cast<int>(mix(r, 7) % 100),
                static_cast<int>(mix(r, 8) % 100));
  const std::string phone = number;
  // One value for each name in customer_fields(), in its order; a value added here needs a name at
  // the same place there.
  const std::vector<std::string> values{
      std::to_string(r),
      surname,
      given,
      std::to_string(mix(r, 9) % 120 + 1) + " " + pick(STREETS, r, 10),
      std::to_string(1000 + mix(r, 11) % 9000),
      pick(CITIES, r, 12),
      mix(r, 13) % 8 == 0 ? "Sweden" : "Norway",
      phone,
      email,
      std::string(pick(COMPANIES, r, 14)) + " " + pick(COMPANY_KINDS, r, 15),
      pick(TITLES, r, 16),
      std::to_string(1970 + mix(r, 17) % 56),
      balance,
      std::to_string(mix(r, 18) % 101 * 500),
      pick(STATUSES, r, 19),
      note,
  };
  std::string row;
  // An empty row marks the first value, which works because the id is never empty. An empty note
  // leaves the row ending in a comma, so the number of columns stays the same.
  for (const std::string& v : values) row += (row.empty() ? "" : ",") + v;
  return row + "\n";
}

}  // namespace

const std::vector<std::string>& customer_fields() {
  static const std::vector<std::string> names{"id",    "surname", "given",   "street", "zip",     "city",
                                              "country", "phone", "email",   "company", "title", "since",
                                              "balance", "credit", "status", "note"};
  return names;
}

// The whole text is put together in memory and replaces what the file held. With 0 rows only the
// header is written.
void write_customer_csv(const std::string& path, int rows) {
  std::string text;
  for (const std::string& name : customer_fields()) text += (text.empty() ? "" : ",") + name;
  text += "\n";
  for (int r = 1; r <= rows; ++r) text += customer_row(r);
  write_bytes(path, text);
}

const ReportSheet& customer_sheet() {
  // Each entry gives column, line, kind, length, flags and text; kind 0 is a literal and kind 1 a
  // field name. The longest city, "Kristiansand", has 12 letters for a length of 10 and so is cut.
  static const ReportSheet sheet{4, 72, 1, 60, 0, {
      {0, 0, 0, 8, FLAG_FILL | FLAG_TRIM, "Customer"}, {10, 0, 1, 6, FLAG_FILL, "id"},
      {17, 0, 1, 12, FLAG_FILL | FLAG_TRIM, "given"}, {30, 0, 1, 20, FLAG_FILL | FLAG_TRIM, "surname"},
      {52, 0, 1, 8, FLAG_TRIM, "status"},
      {0, 1, 0, 8, FLAG_FILL | FLAG_TRIM, "Address"}, {10, 1, 1, 24, FLAG_FILL | FLAG_TRIM, "street"},
      {36, 1, 1, 5, FLAG_FILL, "zip"}, {42, 1, 1, 10, FLAG_TRIM, "city"},
      {0, 2, 0, 8, FLAG_FILL | FLAG_TRIM, "Phone"}, {10, 2, 1, 16, FLAG_FILL, "phone"},
      {28, 2, 0, 6, FLAG_FILL | FLAG_TRIM, "E-mail"}, {36, 2, 1, 30, FLAG_TRIM, "email"},
      {0, 3, 0, 8, FLAG_FILL | FLAG_TRIM, "Balance"}, {10, 3, 1, 12, FLAG_FILL, "balance"},
      {24, 3, 0, 6, FLAG_FILL | FLAG_TRIM, "Credit"}, {32, 3, 1, 8, FLAG_FILL | FLAG_TRIM, "credit"},
      {42, 3, 1, 22, 0, "company"},
      {0, 4, 0, 8, FLAG_FILL | FLAG_TRIM, "Note"}, {10, 4, 1, 60, FLAG_FILL | FLAG_TRIM, "note"},
  }};
  return sheet;
}

}  // namespace mivo::bench
