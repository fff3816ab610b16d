// Made-up customers in the demo's columns, imported by the package's own importer.
#include "data/phone_list.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "data/demo_files.h"
#include "harness/processes.h"

#ifndef MIVO_DEMO_DIR
#error "MIVO_DEMO_DIR names the folder of the demo's files"
#endif

namespace mivo::bench {
namespace {

// Makes a CSV file of invented customers and turns it into a database by running the importer as a
// separate process. Each row is computed from its number alone, so repeated runs write the same
// file. write_phone_list joins the header and the rows, writes them in one go, runs the importer
// and only then copies the sheets file beside the result. The lists below are indexed by
// remainders in row, so a list whose length changes needs its divisor there changed too.
constexpr std::array<const char*, 16> NAMES{"Abernethy", "Baxendale", "Carrow",   "Dunmore", "Elphick", "Fairweather",
                                            "Gadsby",    "Hollis",    "Ingram",   "Jessop",  "Kettle",  "Lomax",
                                            "Marchbank", "Nettleton", "Oakshott", "Pilling"};
constexpr std::array<const char*, 12> FIRST_NAMES{"Clara", "Tomas", "Imogen", "Felix", "Ada",  "Rufus",
                                                  "Maud",  "Edwin", "Hester", "Jonah", "Iris", "Cyril"};
constexpr std::array<const char*, 6> STREETS{"Willow Row",   "Mill Lane",   "Harbour Street",
                                             "Chapel Close", "High Street", "Orchard Way"};
constexpr std::array<const char*, 8> CITIES{"Elmbridge", "Northwick", "Harwell Bay", "Stonemoor",
                                            "Ashford",   "Fenwick",   "Kingsmere",   "Redhill"};

// Row 1 comes out as "Hollis,Tomas,2 Mill Lane,Stonemoor,555-0001,-920.81". The fields are joined
// without quoting, which works because no list entry holds a comma.
std::string row(int r) {
  char phone[16];
  std::snprintf(phone, sizeof phone, "555-%04d", r % 10000);
  char balance[32];
  // The amount lies between -100000 and 399999 cents. The sign is printed apart from the digits
  // because -5 / 100 is 0 and would lose it; -5 cents must give "-0.05".
  const long cents = static_cast<long>(r) * 7919 % 500000 - 100000;
  std::snprintf(balance, sizeof balance, "%s%ld.%02ld", cents < 0 ? "-" : "", std::labs(cents) / 100,
                std::labs(cents) % 100);
  return std::string(NAMES[static_cast<std::size_t>(r * 7 % 16)]) + "," +
         FIRST_NAMES[static_cast<std::size_t>(r % 12)] + "," + std::to_string(r % 97 + 1) + " " +
         STREETS[static_cast<std::size_t>(r % 6)] + "," + CITIES[static_cast<std::size_t>(r * 3 % 8)] + "," + phone +
         "," + balance + "\n";
}

}  // namespace

std::string write_phone_list(const std::string& folder, const std::string& mkdb_binary) {
  std::string csv = "name,first name,street,city,phone,balance\n";
  for (int r = 1; r <= PHONE_LIST_ROWS; ++r) csv += row(r);
  write_bytes(folder + "/phones.csv", csv);
  const std::string base = folder + "/phones";
  // The time is not wanted here; run_timed is used because it waits for the importer and throws
  // when it fails.
  run_timed({{mkdb_binary, folder + "/phones.csv", base}}, folder + "/phones.mkdb");
  // Without overwrite_existing, a second run in the same folder would throw on the sheets file
  // left by the first.
  std::filesystem::copy_file(std::string(MIVO_DEMO_DIR) + "/demo.rs", base + ".rs",
                             std::filesystem::copy_options::overwrite_existing);
  return base;
}

}  // namespace mivo::bench
