// Running mivo_mkdb in-process, and the bytes it writes, for its tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "mkdb/mkdb_command.h"
#include "platform/files.h"
#include "support/fixtures.h"

namespace mivo::mkdb::test_runs {

// The generation mark of the n-th import or append.
inline std::string gen(int n) {
  std::string digits = std::to_string(n);
  return "MIVO-GEN" + std::string(16 - digits.size(), '0') + digits;
}

// A block of 1024 bytes: the text, then NUL bytes.
inline std::string padded(const std::string& text) {
  std::string block = text;
  block.resize(1024, '\0');
  return block;
}
// A header block of generation n: the text, NUL bytes, the mark.
inline std::string header(const std::string& text, int n = 1) { return padded(text).substr(0, 1000) + gen(n); }
// An index entry of generation n naming the record.
inline std::string entry(int record, int n = 1) {
  return gen(n) + std::string(6, '\0') + static_cast<char>(record & 0xFF) + static_cast<char>(record >> 8);
}
// A tag file of generation n tagging these positions.
inline std::string tags(const std::vector<int>& tagged, int n = 1) { return test::tag_bytes(tagged) + gen(n); }

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs the command on these words.
inline Outcome run(const std::vector<std::string>& args) {
  PosixFiles files;
  std::ostringstream out;
  std::ostringstream err;
  int status = run_mkdb(args, out, err, files, false);
  return {status, out.str(), err.str()};
}

// The names in the folder that are not CSV files, in sorted order.
inline std::vector<std::string> beside_the_csv_files(const test::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (name.size() < 4 || name.substr(name.size() - 4) != ".csv") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace mivo::mkdb::test_runs
