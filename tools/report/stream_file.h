// A report written to an output stream, such as standard output, with the bytes made safe when that is a terminal.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "platform/files.h"

namespace mivo::report_tool {

// A file that only writes, onto the stream. Every write is flushed, so that
// a stream that fails (a full disk, a closed pipe) fails the write itself.
//
// For a terminal the bytes are shown instead of sent as they are: line
// ends, tabs and form feeds pass, every other control character (C0, DEL,
// C1 written in UTF-8) and every byte that is not part of valid UTF-8 shows
// as \xNN, so that no value of the database can reach the terminal as a
// command to it.
class StreamFile : public File {
 public:
  StreamFile(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}

  // It cannot be read or positioned, and is no file with a version.
  Result<std::size_t> read(void* buffer, std::size_t count) override;
  Outcome seek(std::uint32_t position) override;
  std::optional<FileIdentity> identity() override { return std::nullopt; }
  Outcome write(const void* data, std::size_t count) override;
  Outcome sync() override;
  // Shows what a terminal's stream held back and flushes the stream; a
  // failure when it has failed. Later calls do nothing.
  Outcome close() override;

 private:
  // Shows the first `count` held bytes on the terminal.
  void show(std::size_t count);

  std::ostream& out_;
  bool terminal_;
  bool closed_ = false;
  // For a terminal: the bytes at the end of the last write that may start a
  // UTF-8 character whose other bytes are still to come.
  std::string held_;
};

}  // namespace mivo::report_tool
