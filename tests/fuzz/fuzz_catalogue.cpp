// Fuzz target: the database header block, as raw bytes and as headers written from fuzzed field names.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "db/catalogue.h"
#include "fuzz_checks.h"
#include "support/fixtures.h"

using namespace mivo;

namespace {

// A built catalogue's names lie inside the block, hold no LF, and are found
// at their first position.
void check_catalogue(const Catalogue& catalogue) {
  const int count = catalogue.field_count();
  fuzz::require(count >= 0 && static_cast<std::size_t>(count) <= FIELDS_MAX, "field count outside 0..16");
  fuzz::require(catalogue.field_names().size() == static_cast<std::size_t>(count), "names and count differ");
  // The cast only serves to reach header() for the block's address. Nothing is written through it.
  Catalogue& header_owner = const_cast<Catalogue&>(catalogue);
  const char* begin = header_owner.header().data();
  const char* end = begin + HEADER_BYTES;
  for (int i = 0; i < count; ++i) {
    const char* name = catalogue.field_name(i);
    // The order of these checks matters: the position is proved first, so that end - name is a
    // valid length for memchr, and the NUL is proved before strchr and strcmp read up to it.
    fuzz::require(name >= begin && name < end, "a name outside the header block");
    const void* nul = std::memchr(name, '\0', static_cast<std::size_t>(end - name));
    fuzz::require(nul != nullptr, "a name not terminated inside the block");
    fuzz::require(std::strchr(name, '\n') == nullptr, "a name holding LF");
    fuzz::require(catalogue.field_names()[static_cast<std::size_t>(i)] == name, "a listed name differs");
    // The loop needs no bound, since it stops at i at the latest, where the name equals itself.
    // With the names a, b, a and i = 2 it stops at 0, and find_field must give 0 as well.
    int first = 0;
    while (std::strcmp(catalogue.field_name(first), name) != 0) ++first;
    fuzz::require(catalogue.find_field(name) == first, "find_field is not the first equal name");
    fuzz::require(catalogue.find_name(name) == catalogue.field_name(first), "find_name is not the catalogue's own");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  Catalogue catalogue;
  if (input.ConsumeBool()) {
    // Raw bytes: a header the program must either take or refuse.
    std::vector<char> block = input.ConsumeBytes<char>(HEADER_BYTES);
    // ConsumeBytes returns fewer bytes when the input runs short. Zeros fill the rest, so the copy
    // always covers the whole block.
    block.resize(HEADER_BYTES, '\0');
    std::copy(block.begin(), block.end(), catalogue.header().begin());
    // Either answer is fine for raw bytes, but a refusal must leave no fields behind.
    if (catalogue.build()) check_catalogue(catalogue);
    else fuzz::require(catalogue.field_count() == 0, "a refused header left fields");
    return 0;
  }
  // Field names as the package writes them: every one comes back unchanged.
  std::vector<std::string> names;
  // Running size of the block, 29 before any name. Each name adds its length and 2, so a first
  // name of five letters brings it to 36.
  std::size_t bytes = 15 + 14;
  const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, FIELDS_MAX);
  for (std::size_t i = 0; i < count; ++i) {
    std::string name = input.ConsumeRandomLengthString(60);
    // LF and NUL are taken out because a name holding either could not come back unchanged.
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '\n' || c == '\0'; }), name.end());
    // An empty name, also what an exhausted input gives, or one that would overflow the block ends
    // the list. The names before it are kept, so there may be fewer than count, even none.
    if (name.empty() || bytes + name.size() + 2 > HEADER_BYTES) break;
    bytes += name.size() + 2;
    names.push_back(name);
  }
  std::string block = test::header_block(names);
  // Copies a full HEADER_BYTES, so header_block must return at least that many.
  std::memcpy(catalogue.header().data(), block.data(), HEADER_BYTES);
  // Unlike the raw bytes above, a header made from names must be accepted.
  fuzz::require(catalogue.build(), "a header written from names is refused");
  fuzz::require(catalogue.field_count() == static_cast<int>(names.size()), "the field count differs");
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Names are compared by position, not looked up, because the list may hold duplicates and a
    // lookup finds only the first.
    fuzz::require(names[i] == catalogue.field_name(static_cast<int>(i)), "a field name came back changed");
  }
  check_catalogue(catalogue);
  return 0;
}
