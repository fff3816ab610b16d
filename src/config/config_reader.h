// Reads the configuration file into the settings.
#pragma once

#include <cstddef>
#include <string>

#include "config/settings.h"
#include "platform/files.h"

namespace mivo {

// The longest configuration line read, in bytes without its line end: far
// above any real line, low enough that a file of one endless line cannot
// take the memory.
constexpr std::size_t CONFIG_LINE_LIMIT = std::size_t{1} << 20;

// Reads the file and stores the values it names. 0 on success, -1 at the
// first line in error (the lines before it are stored), -2 when the file
// cannot be opened or read to its end (a read error, a line longer than
// CONFIG_LINE_LIMIT).
int read_config(Files& files, const std::string& path, Settings& settings);

}  // namespace mivo
