// The program entry: picks the real terminal and operating system.
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/curses_terminal.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  mivo::PosixPlatform platform;
  mivo::CursesTerminal term;
  std::vector<std::string> args(argv + 1, argv + argc);
  return mivo::App(term, platform).run(args);
}
