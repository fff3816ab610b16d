// The test platform.
#include "support/fake_platform.h"

namespace mivo::test {

// Records each program run and answers it with the preset run_result or a real run, and looks
// variables up in the env map alone.
int FakePlatform::run_program(const std::string& path, const std::vector<std::string>& arguments) {
  runs.push_back({path, arguments});
  if (real_programs) return posix_.run_program(path, arguments);
  return run_result;
}

std::optional<std::string> FakePlatform::environment(std::string_view name) const {
  auto it = env.find(std::string(name));
  if (it == env.end()) return std::nullopt;
  return it->second;
}

}  // namespace mivo::test
