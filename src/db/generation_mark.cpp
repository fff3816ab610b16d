// Making, finding and comparing generation marks.
#include "db/generation_mark.h"

#include <charconv>
#include <memory>

#include "db/database_files.h"

namespace mivo {
namespace {

// The mark at `offset` of the file, if the file is long enough to hold one there.
std::optional<GenerationMark> mark_in_file(Files& files, const std::string& path, std::size_t offset) {
  Opened file = files.open_read(path);
  if (!file) return std::nullopt;
  // Reads from the file's start through the end of the mark: for the tag file's offset of 512 that
  // is 536 bytes. A shorter file, such as an empty index, has no mark.
  std::string bytes(offset + GENERATION_MARK_BYTES, '\0');
  std::size_t got = read_fully(**file, bytes.data(), bytes.size());
  (*file)->close();
  if (got < bytes.size()) return std::nullopt;
  return read_mark(std::string_view(bytes).substr(offset));
}

}  // namespace

GenerationMark generation_mark(std::uint64_t generation) {
  GenerationMark mark{};
  GENERATION_SIGNATURE.copy(mark.data(), GENERATION_SIGNATURE.size());
  // Fills the digits from the last to the first, padding with zeros: 42 becomes fourteen zeros and
  // "42". Digits beyond the sixteenth would be lost, hence the limit on the number.
  for (std::size_t i = GENERATION_MARK_BYTES; i > GENERATION_SIGNATURE.size(); --i) {
    mark[i - 1] = static_cast<char>('0' + generation % 10);
    generation /= 10;
  }
  return mark;
}

std::optional<GenerationMark> read_mark(std::string_view bytes) {
  if (bytes.size() < GENERATION_MARK_BYTES || bytes.substr(0, GENERATION_SIGNATURE.size()) != GENERATION_SIGNATURE) {
    return std::nullopt;
  }
  GenerationMark mark{};
  bytes.copy(mark.data(), GENERATION_MARK_BYTES);
  return mark;
}

std::uint64_t generation_of(const GenerationMark& mark) {
  const char* digits = mark.data() + GENERATION_SIGNATURE.size();
  const char* end = mark.data() + mark.size();
  std::uint64_t generation = 0;
  auto [stop, ec] = std::from_chars(digits, end, generation);
  // Parsing must also reach the mark's end, or digits followed by other characters would pass as a
  // shorter number.
  return ec == std::errc() && stop == end ? generation : 0;
}

bool marks_agree(const DatabaseMarks& marks) {
  const auto agree = [](const std::optional<GenerationMark>& a, const std::optional<GenerationMark>& b) {
    return !a || !b || *a == *b;
  };
  // All three pairs are needed because a missing mark agrees with anything: with no header mark,
  // index 4 and tags 5 differ only in the last comparison.
  return agree(marks.header, marks.index) && agree(marks.header, marks.tags) && agree(marks.index, marks.tags);
}

DatabaseMarks read_database_marks(Files& files, const std::string& base) {
  const DatabaseFiles names = database_files(base);
  return {mark_in_file(files, names.database, HEADER_MARK_OFFSET), mark_in_file(files, names.index, INDEX_MARK_OFFSET),
          mark_in_file(files, names.tags, TAG_MARK_OFFSET)};
}

}  // namespace mivo
