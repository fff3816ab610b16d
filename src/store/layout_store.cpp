// Reading the layout file and replacing it in two steps around a rewrite.
#include "store/layout_store.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/buffered_writer.h"
#include "platform/file_replacement.h"
#include "platform/line_reader.h"
#include "store/sheet_format.h"

namespace mivo {
namespace {

// The first line of a layout file the program makes.
std::string heading_for(const std::string& sheets_file) {
  std::size_t slash = sheets_file.rfind('/');
  std::string name = slash == std::string::npos ? sheets_file : sheets_file.substr(slash + 1);
  return "# Report layouts of the sheets in " + name + ", kept by mivo_rg: see mivo_rg(1), LAYOUT FILE\n";
}

}  // namespace

LayoutStore::LayoutStore(Files& files, std::string file_name, std::string mode_model)
    : files_(files), file_(std::move(file_name)), fresh_(file_ + "+"), mode_model_(std::move(mode_model)) {}

std::optional<LayoutFileText> LayoutStore::read() {
  std::unique_ptr<File> in = files_.open_read(file_);
  if (in == nullptr) {
    if (files_.exists(file_) || files_.kind(file_) != FileKind::none) return std::nullopt;
    return LayoutFileText{};
  }
  // Lines as the sheets file's are read: a long line makes the file
  // unreadable instead of filling the memory.
  LineReader reader(*in, SHEETS_FILE_LINES);
  std::string text;
  std::string line;
  while (reader.next(line)) text.append(line).push_back('\n');
  in->close();
  if (reader.failed()) return std::nullopt;
  return split_layout_file(text);
}

bool LayoutStore::write(const LayoutFileText& text) {
  FileReplacement replacement(files_, file_, fresh_, files_.exists(file_) ? file_ : mode_model_);
  if (!replacement.open()) return false;
  BufferedWriter writer(replacement.file());
  writer.write(join_layout_file(text));
  if (!writer.flush() || !replacement.finish()) return false;
  replacement.put_in_place();
  return replacement.placed();
}

bool LayoutStore::prepare(std::vector<Change> changes) {
  pending_ = false;
  rest_ = {};
  new_parts_.clear();
  const bool any_new = std::any_of(changes.begin(), changes.end(), [](const Change& c) { return !c.part.empty(); });
  // A sheet that uses none of it leaves no file behind.
  if (!any_new && !files_.exists(file_) && files_.kind(file_) == FileKind::none) return true;
  std::optional<LayoutFileText> file = read();
  if (!file) return false;

  auto changed = [&changes](const LayoutPart& p) {
    return std::any_of(changes.begin(), changes.end(), [&p](const Change& c) { return c.name == p.name; });
  };
  std::vector<LayoutPart> old_parts;
  rest_.front = file->front.empty() ? heading_for(mode_model_) : std::move(file->front);
  for (LayoutPart& p : file->parts) (changed(p) ? old_parts : rest_.parts).push_back(std::move(p));
  for (Change& c : changes) {
    if (!c.part.empty()) new_parts_.push_back(LayoutPart{std::move(c.name), {}, std::move(c.part), 1});
  }
  if (!new_parts_.empty()) {
    LayoutFileText both;
    both.front = rest_.front;
    both.parts = new_parts_;
    both.parts.insert(both.parts.end(), old_parts.begin(), old_parts.end());
    both.parts.insert(both.parts.end(), rest_.parts.begin(), rest_.parts.end());
    if (!write(both)) return false;
  }
  // With no old part, what was written is already the end state.
  pending_ = !old_parts.empty();
  return true;
}

void LayoutStore::finish(bool placed) {
  if (!pending_) return;
  pending_ = false;
  if (!placed) return;
  LayoutFileText end = std::move(rest_);
  end.parts.insert(end.parts.begin(), new_parts_.begin(), new_parts_.end());
  // Should this fail, the old parts stay beside the new: the checks keep them
  // apart, and the next store of the sheet drops them.
  write(end);
}

LayoutStore::Found LayoutStore::find(std::string_view name, std::string_view check) {
  Found found;
  if (!files_.exists(file_) && files_.kind(file_) == FileKind::none) return found;
  std::optional<LayoutFileText> file = read();
  if (!file) {
    found.lookup = Lookup::unreadable;
    return found;
  }
  for (LayoutPart& p : file->parts) {
    if (p.name != name) continue;
    if (p.check.empty() || p.check == check) {
      found.lookup = Lookup::found;
      found.part = std::move(p);
      return found;
    }
    found.lookup = Lookup::other_version;
  }
  return found;
}

bool LayoutStore::remove() { return files_.remove(file_); }

}  // namespace mivo
