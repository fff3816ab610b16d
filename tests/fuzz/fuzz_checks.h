// What the fuzz harnesses hold the program to: a failed check aborts, so libFuzzer keeps the input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "sheet/sheet.h"

namespace mivo::fuzz {

// Stops the run with the message when the condition does not hold.
void require(bool holds, std::string_view what);

// A sheet as values: its settings and, line by line, its fields in a fixed
// order, so that two sheets compare equal when they hold the same fields.
struct SheetImage {
  SheetSettings settings;
  std::vector<std::tuple<int, int, int, int, int, std::string>> fields;  // column, line, kind, length, flags, text
  bool operator==(const SheetImage&) const = default;
};
SheetImage image_of(const Sheet& sheet);

// The problem with a sheets file's blocks, or "" when every marker line is
// followed by a settings line that reads and field lines that read and name
// a sheet line; lines in front of the first block are not looked at.
std::string blocks_problem(std::string_view sheets_file);

}  // namespace mivo::fuzz
