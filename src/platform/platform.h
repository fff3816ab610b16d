// What the program needs of the operating system besides the terminal.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace mivo {

class Platform {
 public:
  virtual ~Platform() = default;
  virtual Files& files() = 0;
  // Starts the program at exactly this path (no shell, no search of PATH)
  // with these arguments, and waits for it. Its exit status, or -1 when it
  // could not be started or did not end normally. While it runs it has the
  // terminal: INT and QUIT from the keyboard are its own. When a signal that
  // ends this program arrives, the other one is ended first and -1 returned;
  // nothing is started once such a signal has arrived.
  virtual int run_program(const std::string& path, const std::vector<std::string>& arguments) = 0;
  // The value of an environment variable, if it is set.
  virtual std::optional<std::string> environment(std::string_view name) const = 0;
  // Writes to standard error.
  virtual void write_error(std::string_view text) = 0;
  // The time since a fixed moment, never going back; for measuring how long
  // something took. The system's steady clock unless a platform has its own.
  virtual std::chrono::milliseconds now() const;
};

class PosixPlatform : public Platform {
 public:
  Files& files() override { return files_; }
  int run_program(const std::string& path, const std::vector<std::string>& arguments) override;
  std::optional<std::string> environment(std::string_view name) const override;
  void write_error(std::string_view text) override;

 private:
  PosixFiles files_;
};

}  // namespace mivo
