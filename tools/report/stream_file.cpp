// Writing a report onto a stream, shown safely on a terminal.
#include "report/stream_file.h"

#include <string_view>

#include "mkdb/message_text.h"

namespace mivo::report_tool {
namespace {

// The control characters a report is made of, which a terminal gets as they are.
bool passes_to_terminal(char c) { return c == '\n' || c == '\r' || c == '\t' || c == '\f'; }

// How many bytes at the end of the text begin a UTF-8 character that needs
// more bytes than the text still has: 0 to 3.
std::size_t unfinished_character(std::string_view text) {
  std::size_t back = 0;
  while (back < 3 && back < text.size()) {
    auto c = static_cast<unsigned char>(text[text.size() - 1 - back]);
    if (c < 0x80 || c > 0xBF) {
      std::size_t needs = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      return needs > back + 1 ? back + 1 : 0;
    }
    ++back;
  }
  return 0;
}

}  // namespace

long StreamFile::read(void*, std::size_t) { return -1; }

bool StreamFile::seek(std::uint32_t) { return false; }

bool StreamFile::sync() { return static_cast<bool>(out_.flush()); }

bool StreamFile::write(const void* data, std::size_t count) {
  if (closed_) return false;
  const auto* bytes = static_cast<const char*>(data);
  if (terminal_) {
    held_.append(bytes, count);
    show(held_.size() - unfinished_character(held_));
  } else {
    out_.write(bytes, static_cast<std::streamsize>(count));
  }
  return static_cast<bool>(out_.flush());
}

bool StreamFile::close() {
  if (closed_) return true;
  closed_ = true;
  show(held_.size());
  return static_cast<bool>(out_.flush());
}

void StreamFile::show(std::size_t count) {
  std::string_view text(held_.data(), count);
  std::string shown;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!passes_to_terminal(text[i])) continue;
    shown += mkdb::safe_text(text.substr(start, i - start));
    shown += text[i];
    start = i + 1;
  }
  shown += mkdb::safe_text(text.substr(start));
  out_ << shown;
  held_.erase(0, count);
}

}  // namespace mivo::report_tool
