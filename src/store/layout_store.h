// The layout file of a file in the sheets file's format: finding a sheet's part in it, and replacing parts
// around a rewrite of that file so that a process ended at any step leaves a pair that belongs together.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "store/layout_file.h"

namespace mivo {

class LayoutStore {
 public:
  // A new layout file takes the mode of `mode_model` (the sheets file).
  LayoutStore(Files& files, std::string file_name, std::string mode_model);

  const std::string& file_name() const { return file_; }

  // What a rewrite puts in the file for one sheet: its part, or none when
  // `part` is empty.
  struct Change {
    std::string name;
    std::string part;
  };

  // Called before the sheets-format file is rewritten, under its lock: puts
  // the new parts first in the layout file and keeps the old parts of those
  // sheets after them, so that the old version of each block finds its part
  // by its check and the new version finds its own. Nothing is written when
  // neither the new nor the old file has a part for them. False, with the
  // file as it was, when it is there but does not read or cannot be
  // replaced. Each writing goes to the file's name with "+" appended, is
  // forced to the disk, takes the old file's mode and is renamed into
  // place, and the folder is forced to the disk.
  bool prepare(std::vector<Change> changes);
  // Called after the rewrite, under the same lock: when the rewrite put its
  // file in place (`placed`), the old parts go. Otherwise the file stays as
  // prepare() left it, which serves the old file as well.
  void finish(bool placed);

  enum class Lookup {
    none,           // no part of that name
    found,          // a part of that name for this block, or one without a check
    other_version,  // parts of that name, all for other versions of the block
    unreadable,     // the file is there but does not read
  };
  struct Found {
    Lookup lookup = Lookup::none;
    LayoutPart part;
  };
  // The first part of the sheet `name` whose check is `check` or that has none.
  Found find(std::string_view name, std::string_view check);

  // Removes the file; false when it is still there.
  bool remove();

 private:
  // The file's text split in parts: empty for a missing file, nothing when
  // it is there but does not read.
  std::optional<LayoutFileText> read();
  bool write(const LayoutFileText& text);

  Files& files_;
  std::string file_;
  std::string fresh_;
  std::string mode_model_;
  // From prepare() to finish(): the file without the parts of the changed
  // sheets, and the new parts.
  bool pending_ = false;
  LayoutFileText rest_;
  std::vector<LayoutPart> new_parts_;
};

}  // namespace mivo
