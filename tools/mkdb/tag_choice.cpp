// Reading the --tag choice.
#include "mkdb/tag_choice.h"

#include <charconv>
#include <utility>

namespace mivo::mkdb {
namespace {

// A position number standing alone: digits only, no sign or blanks.
bool read_position(std::string_view text, std::size_t& value) {
  // Nine digits at most keep the number within even a 32-bit size_t. Leading zeros count towards
  // the nine.
  if (text.empty() || text.size() > 9) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "12x" is refused by the end not
  // being reached.
  return ec == std::errc() && end == text.data() + text.size();
}

Outcome not_a_position(std::string why) { return Outcome::failed(std::move(why), Failure::invalid); }

// Whether the position can be tagged, or why not.
Outcome check_position(std::size_t position, std::size_t record_count) {
  if (position == 0) return not_a_position("index positions count from 1");
  if (position > record_count) {
    return not_a_position("cannot tag position " + std::to_string(position) + ": the database has " +
                          std::to_string(record_count) + " records");
  }
  return {};
}

// The same for the n-th record added.
Outcome check_added(std::size_t n, std::size_t record_count) {
  if (n == 0) return not_a_position("the records added count from 1");
  if (n > record_count) {
    return not_a_position("cannot tag record " + std::to_string(n) + " of those added: " +
                          std::to_string(record_count) + (record_count == 1 ? " is added" : " are added"));
  }
  return {};
}

// Whether the number can be tagged, or why not.
Outcome check(std::size_t n, std::size_t record_count, std::optional<std::size_t> added_after) {
  // What matters is that added_after is given, not its value: records added after 0 entries are
  // still counted as added.
  return added_after ? check_added(n, record_count) : check_position(n, record_count);
}

}  // namespace

Result<std::vector<bool>> choose_tags(std::string_view text, std::size_t record_count,
                                      std::optional<std::size_t> added_after) {
  const std::size_t before = added_after.value_or(0);
  // Indexed by position, with slot 0 unused: 10 records added after 50 entries give 61 slots, and
  // number 3 stands for slot 53.
  std::vector<bool> tagged(before + record_count + 1, false);
  if (text == "none") return tagged;
  if (text == "all") {
    // Entries that were there before stay false even for "all".
    for (std::size_t p = before + 1; p <= before + record_count; ++p) tagged[p] = true;
    return tagged;
  }
  const auto not_read = [&](const std::string& why) {
    return Outcome::failed("--tag " + std::string(text) + ": " + why, Failure::invalid);
  };
  std::string_view rest = text;
  for (;;) {
    std::size_t comma = rest.find(',');
    // Without a comma the item is all the rest. An empty item, as in "1,,2" or after a last comma,
    // is refused by read_position.
    std::string_view item = rest.substr(0, comma);
    // Only the first dash splits the item, so "1-2-3" fails on its second half, "2-3".
    std::size_t dash = item.find('-');
    std::size_t first = 0;
    std::size_t last = 0;
    bool read = dash == std::string_view::npos
                    ? read_position(item, first)
                    : read_position(item.substr(0, dash), first) && read_position(item.substr(dash + 1), last);
    // A single number becomes a range of one, so the steps below serve both forms.
    if (dash == std::string_view::npos) last = first;
    if (!read) return not_read("give all, none, or positions such as 1,4-7");
    if (last < first) return not_read("the range " + std::string(item) + " runs backwards");
    // Checking both ends covers the numbers between them, and must come before the loop that sets
    // the tags, which indexes without a check.
    for (std::size_t p : {first, last}) {
      if (Outcome checked = check(p, record_count, added_after); !checked) {
        return not_read(std::string(checked.message()));
      }
    }
    // Ranges may overlap or repeat, since setting a tag twice changes nothing. With 50 entries
    // before, 4-7 sets slots 54 to 57.
    for (std::size_t p = first; p <= last; ++p) tagged[before + p] = true;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return tagged;
}

}  // namespace mivo::mkdb
