// Where mivo_report writes the report that --output names, and how.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace mivo::report_tool {

// How the report reaches the named file. A regular file of the user's own,
// or no file at all, is replaced: the report is written beside it and
// renamed over it (over the file a link leads to, when the name is a link).
// What the user names that is not such a file is written where it stands,
// as the shell's ">" writes it: a device in place, a FIFO (waiting for its
// reader), another user's regular file emptied and written (it keeps its
// owner and mode, and the system decides whether it may be written).
struct OutputPlan {
  enum class Way { replace, in_place };
  Way way = Way::replace;
  std::string path;   // replace: the file to put the report in place of
  FileStatus status;  // in_place: what was found at the name
};

// The plan for the name the user gave. No report is ever written over one
// of the database's own files (database_own_files) or the configuration
// file: they are refused (Failure::refused, with why, for the message after
// the name) also when the name reaches them by a link or is another name for
// the same file.
Result<OutputPlan> plan_output(Files& files, const std::string& named, const std::vector<std::string>& database_files,
                       const std::string& config);

}  // namespace mivo::report_tool
