// Configuration file syntax: "key = value" lines, "#" comments in column 0.
#include "config/config_reader.h"

#include <algorithm>

#include "platform/line_reader.h"

namespace mivo {
namespace {

// One line, CR characters already dropped. False when the line is in error.
bool read_line(std::string_view line, Settings& settings) {
  if (line.empty() || line[0] == '#') return true;
  std::size_t key_end = line.find_first_of(" \t");
  if (key_end == std::string_view::npos) return false;
  std::size_t equals = line.find('=', key_end);
  if (equals == std::string_view::npos) return false;
  std::size_t value_start = line.find_first_not_of(" \t", equals + 1);
  std::string_view value = value_start == std::string_view::npos ? std::string_view() : line.substr(value_start);
  if (!value.empty() && value[0] == '"') {
    // The opening quote goes, and so does the last character, whatever it is.
    value.remove_prefix(1);
    if (!value.empty()) value.remove_suffix(1);
  }
  return settings.assign(line.substr(0, key_end), value);
}

}  // namespace

int read_config(Files& files, const std::string& path, Settings& settings) {
  std::unique_ptr<File> file = files.open_read(path);
  if (!file) return -2;
  LineReader reader(*file, {.max_length = CONFIG_LINE_LIMIT});
  std::string line;
  while (reader.next(line)) {
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    if (!read_line(line, settings)) return -1;
  }
  if (reader.failed()) return -2;
  return 0;
}

}  // namespace mivo
