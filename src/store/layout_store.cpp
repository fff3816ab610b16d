// Reading the layout file and replacing it in two steps around a rewrite.
#include "store/layout_store.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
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

LayoutStore::LayoutStore(Files& files, Place place) : files_(files), place_(std::move(place)) {}

bool LayoutStore::foreign() {
  if (!place_.own_only) return false;
  const FileStatus there = files_.status(place_.file);
  return there.link || (there.kind != FileKind::none && (there.kind != FileKind::regular || !there.own));
}

std::optional<LayoutFileText> LayoutStore::read() {
  const std::string& file = place_.file;
  Opened in = place_.own_only ? files_.open_own(file) : files_.open_read(file);
  if (!in) {
    if (foreign()) return LayoutFileText{};
    if (files_.exists(file) || files_.kind(file) != FileKind::none) return std::nullopt;
    return LayoutFileText{};
  }
  // Lines as the sheets file's are read: a long line makes the file
  // unreadable instead of filling the memory.
  LineReader reader(**in, SHEETS_FILE_LINES);
  std::string text;
  std::string line;
  while (reader.next(line)) text.append(line).push_back('\n');
  (*in)->close();
  if (!reader.outcome()) return std::nullopt;
  return split_layout_file(text);
}

bool LayoutStore::write(const LayoutFileText& text) {
  const std::string& file = place_.file;
  FileReplacement replacement(files_, file, place_.temporary, files_.exists(file) ? file : place_.mode_model);
  replacement.limit_mode_to(place_.mode_limit);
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
  if (!any_new && !files_.exists(place_.file) && files_.kind(place_.file) == FileKind::none) return true;
  std::optional<LayoutFileText> file = read();
  if (!file) return false;

  // A start brings back every sheet kept at a signal in one store: their
  // names are looked up, not searched.
  std::unordered_set<std::string_view> names;
  for (const Change& c : changes) names.insert(c.name);
  auto changed = [&names](const LayoutPart& p) { return names.count(p.name) != 0; };
  std::vector<LayoutPart> old_parts;
  rest_.front = file->front.empty() ? heading_for(place_.sheets_file) : std::move(file->front);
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
  std::vector<Found> found = find_each({{std::string(name), std::string(check)}});
  return std::move(found.front());
}

std::vector<LayoutStore::Found> LayoutStore::find_each(const std::vector<Wanted>& wanted) {
  std::vector<Found> found(wanted.size());
  if (!files_.exists(place_.file) && files_.kind(place_.file) == FileKind::none) return found;
  std::optional<LayoutFileText> file = read();
  if (!file) {
    for (Found& f : found) f.lookup = Lookup::unreadable;
    return found;
  }
  // Each name's parts in file order, so that many sheets are found in one
  // reading without a search of the whole file for each.
  std::unordered_map<std::string_view, std::vector<const LayoutPart*>> parts;
  for (const LayoutPart& p : file->parts) parts[p.name].push_back(&p);
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const auto named = parts.find(wanted[i].name);
    if (named == parts.end()) continue;
    found[i].lookup = Lookup::other_version;
    for (const LayoutPart* p : named->second) {
      if (p->check.empty() || p->check == wanted[i].check) {
        found[i].lookup = Lookup::found;
        found[i].part = *p;
        break;
      }
    }
  }
  return found;
}

bool LayoutStore::remove() { return foreign() || files_.remove(place_.file); }

}  // namespace mivo
