// A platform for in-process tests: real files, a recorded environment,
// captured standard error and recorded program runs.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace mivo::test {

class FakePlatform : public Platform {
 public:
  struct Run {
    std::string path;
    std::vector<std::string> arguments;
  };

  Files& files() override { return *files_; }
  // Files other than the real ones, for fault injection.
  void use_files(Files& files) { files_ = &files; }

  int run_program(const std::string& path, const std::vector<std::string>& arguments) override;
  std::optional<std::string> environment(std::string_view name) const override;
  void write_error(std::string_view text) override { error_output.append(text); }
  // The clock, which moves on by clock_step at every look.
  std::chrono::milliseconds now() const override {
    std::chrono::milliseconds t = clock;
    clock += clock_step;
    return t;
  }

  std::map<std::string, std::string> env;
  std::string error_output;
  std::vector<Run> runs;
  int run_result = 0;  // what run_program answers
  bool real_programs = false;  // run them for real, recording them too
  mutable std::chrono::milliseconds clock{0};
  std::chrono::milliseconds clock_step{0};

 private:
  PosixFiles posix_files_;
  PosixPlatform posix_;
  Files* files_ = &posix_files_;
};

}  // namespace mivo::test
