// Deciding how a report reaches the file --output names.
#include "report/report_output.h"

#include <string_view>

namespace mivo::report_tool {
namespace {

constexpr std::string_view DATABASE_FILE = "is one of the database's files; no report is written over it";
constexpr std::string_view CONFIGURATION_FILE = "is the configuration file; no report is written over it";

}  // namespace

Result<OutputPlan> plan_output(Files& files, const std::string& named, const std::vector<std::string>& database_files,
                               const std::string& config) {
  OutputPlan plan;
  plan.status = files.status(named);
  const std::string resolved = files.resolved_path(named);
  // The same file under any name, or the same place while it is missing.
  auto is = [&](const std::string& kept) {
    return plan.status.same_file(files.status(kept)) || resolved == files.resolved_path(kept);
  };
  if (is(config)) return Outcome::failed(CONFIGURATION_FILE, Failure::refused);
  for (const std::string& kept : database_files) {
    if (is(kept)) return Outcome::failed(DATABASE_FILE, Failure::refused);
  }
  const FileStatus& st = plan.status;
  // A folder goes the way of a new file, whose making then fails.
  // A name for one of the program's open descriptors (/dev/stdout) is
  // written through that descriptor's file where it stands.
  bool replace = st.descriptor < 0 && (st.kind == FileKind::none || st.kind == FileKind::directory ||
                                       (st.kind == FileKind::regular && st.own));
  plan.path = st.link ? resolved : named;
  // Through a link, only when the name it leads to is that very file (not
  // one of the system's names for an open descriptor).
  if (replace && st.link && st.kind == FileKind::regular) {
    FileStatus there = files.status(resolved);
    replace = !there.link && there.same_file(st);
  }
  plan.way = replace ? OutputPlan::Way::replace : OutputPlan::Way::in_place;
  return plan;
}

}  // namespace mivo::report_tool
