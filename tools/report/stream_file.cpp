// Writing a report onto a stream, shown safely on a terminal.
#include "report/stream_file.h"

#include <string_view>

#include "text/safe_text.h"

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

// What a read or a seek on a stream that only writes gives.
constexpr std::string_view NOT_READABLE = "Only written, never read or positioned";

// A stream says only that it failed, not why.
Outcome stream_failed() { return Outcome::failed(); }

}  // namespace

Result<std::size_t> StreamFile::read(void*, std::size_t) { return Outcome::failed().with_reason(NOT_READABLE); }

Outcome StreamFile::seek(std::uint32_t) { return Outcome::failed().with_reason(NOT_READABLE); }

Outcome StreamFile::sync() { return out_.flush() ? Outcome() : stream_failed(); }

Outcome StreamFile::write(const void* data, std::size_t count) {
  if (closed_) return stream_failed();
  const auto* bytes = static_cast<const char*>(data);
  if (terminal_) {
    held_.append(bytes, count);
    show(held_.size() - unfinished_character(held_));
  } else {
    out_.write(bytes, static_cast<std::streamsize>(count));
  }
  return out_.flush() ? Outcome() : stream_failed();
}

Outcome StreamFile::close() {
  if (closed_) return {};
  closed_ = true;
  show(held_.size());
  return out_.flush() ? Outcome() : stream_failed();
}

void StreamFile::show(std::size_t count) {
  std::string_view text(held_.data(), count);
  std::string shown;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!passes_to_terminal(text[i])) continue;
    shown += safe_text(text.substr(start, i - start));
    shown += text[i];
    start = i + 1;
  }
  shown += safe_text(text.substr(start));
  out_ << shown;
  held_.erase(0, count);
}

}  // namespace mivo::report_tool
