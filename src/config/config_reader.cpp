// Configuration file syntax: "key = value" lines, "#" comments in column 0;
// and what to tell about a file that breaks it.
#include "config/config_reader.h"

#include <algorithm>
#include <string_view>

#include "config/colour.h"
#include "config/format.h"
#include "config/number.h"
#include "platform/line_reader.h"

namespace mivo {
namespace {

// A key this near one of the table's is taken for a misspelling of it; one
// this long is no misspelling of any.
constexpr std::size_t SUGGESTION_DISTANCE_MAX = 2;
constexpr std::size_t SUGGESTION_KEY_MAX = 64;

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The edits (a character put in, left out or changed) that make one text the other.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

const SettingSpec* spec_of(std::string_view key) {
  for (const SettingSpec& spec : Settings::table()) {
    if (spec.key == key) return &spec;
  }
  return nullptr;
}

std::string unknown_key(std::string_view key) {
  const SettingSpec* nearest = nullptr;
  std::size_t nearest_distance = SUGGESTION_DISTANCE_MAX + 1;
  for (const SettingSpec& spec : Settings::table()) {
    if (key.size() > SUGGESTION_KEY_MAX) break;
    const std::size_t d = edit_distance(key, spec.key);
    if (d < nearest_distance) {
      nearest = &spec;
      nearest_distance = d;
    }
  }
  std::string text = std::string(key) + ": no such key";
  if (nearest != nullptr) return text + "; did you mean " + std::string(nearest->key) + "?";
  return text + "; the keys are listed in mivo_rg(1)";
}

// What is wrong with a line that is no comment, or nothing: a line is a
// key, a blank or a tab, "=" and the value.
std::optional<std::string> line_problem(std::string_view line) {
  const std::size_t key_end = line.find_first_of(" \t");
  if (key_end == 0) {
    return "the line starts with a blank or a tab; a key, and a \"#\" comment, start in the first column";
  }
  const std::string_view first_word = line.substr(0, key_end);
  const std::size_t joined = first_word.find('=');
  if (joined != std::string_view::npos) {
    const std::string_view key = line.substr(0, joined);
    std::string_view value = line.substr(joined + 1);
    value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
    return std::string(key) + ": no blank or tab between the key and \"=\"; write " +
           quoted(std::string(key) + " = " + std::string(value));
  }
  if (key_end == std::string_view::npos) return quoted(line) + " is no setting; a line is \"key = value\"";
  const std::string_view key = first_word;
  if (line.find('=', key_end) == std::string_view::npos) {
    return std::string(key) + ": no \"=\" after the key; write " + quoted(std::string(key) + " = value");
  }
  if (spec_of(key) == nullptr) return unknown_key(key);
  return std::nullopt;
}

// What does not read as the key expects in a valid line's value, or nothing.
std::optional<std::string> value_problem(const SettingSpec& spec, std::string_view value) {
  const std::string key(spec.key);
  switch (spec.type) {
    case SettingType::colour:
      if (read_colour(value)) return std::nullopt;
      return key + ": " + quoted(value) +
             " is no colour, which is foreground/background, each black, blue, green, cyan, red, magenta, "
             "yellow or grey, \"light-\" before the foreground; read as grey/black";
    case SettingType::number: {
      const NumberReading reading = read_number(value);
      if (reading.as_written) return std::nullopt;
      return key + ": " + quoted(value) +
             " is no number from -32768 to 32767 (0x0 to 0xFFFF, upper-case digits); read as " +
             format_text("%D", {reading.value});
    }
    case SettingType::text:
      if (value.size() <= spec.capacity) return std::nullopt;
      return key + ": the value has " + std::to_string(value.size()) + " bytes, of which the first " +
             std::to_string(spec.capacity) + " are kept";
  }
  return std::nullopt;
}

std::string_view value_of(std::string_view line) {
  const std::size_t key_end = line.find_first_of(" \t");
  const std::size_t equals = line.find('=', key_end);
  const std::size_t value_start = line.find_first_not_of(" \t", equals + 1);
  std::string_view value = value_start == std::string_view::npos ? std::string_view() : line.substr(value_start);
  if (!value.empty() && value[0] == '"') {
    // The opening quote goes, and so does the last character, whatever it is.
    value.remove_prefix(1);
    if (!value.empty()) value.remove_suffix(1);
  }
  return value;
}

}  // namespace

Outcome read_config(Files& files, const std::string& path, Settings& settings, ConfigReport* report) {
  const auto fail = [report](Failure kind, int line, std::string text) {
    if (report != nullptr) report->error = ConfigProblem{line, text};
    return Outcome::failed(std::move(text), kind);
  };
  // Why the file cannot be read, in the system's words where it gives them.
  const auto unreadable = [](const Outcome& failed, std::string_view otherwise) {
    return std::string(failed.reason().empty() ? otherwise : failed.reason());
  };
  Opened file = files.open_read(path);
  if (!file) return fail(Failure::unavailable, 0, unreadable(file.outcome(), "cannot be read"));
  LineReader reader(**file, {.max_length = CONFIG_LINE_LIMIT});
  std::string line;
  int number = 0;
  while (reader.next(line)) {
    ++number;
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    if (line.empty() || line[0] == '#') continue;
    if (std::optional<std::string> problem = line_problem(line)) {
      return fail(Failure::invalid, number, std::move(*problem));
    }
    const std::string_view key = std::string_view(line).substr(0, line.find_first_of(" \t"));
    const std::string_view value = value_of(line);
    settings.assign(key, value);
    if (report == nullptr) continue;
    if (std::optional<std::string> problem = value_problem(*spec_of(key), value)) {
      report->warnings.push_back({number, std::move(*problem)});
    }
  }
  if (reader.outcome().failure() == Failure::invalid) {
    return fail(Failure::unavailable, number + 1,
                "the line is longer than " + std::to_string(CONFIG_LINE_LIMIT) + " bytes");
  }
  if (!reader.outcome()) {
    return fail(Failure::unavailable, 0, unreadable(reader.outcome(), "cannot be read to its end"));
  }
  return {};
}

}  // namespace mivo
