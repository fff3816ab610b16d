// Reads the configuration file into the settings.
#pragma once

#include <string>

#include "config/settings.h"
#include "platform/files.h"

namespace mivo {

// Reads the file and stores the values it names. 0 on success, -1 at the
// first line in error (the lines before it are stored), -2 when the file
// cannot be opened.
int read_config(Files& files, const std::string& path, Settings& settings);

}  // namespace mivo
