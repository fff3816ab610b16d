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
  // Where the layout file is and the rules it is read and written by.
  struct Place {
    std::string file;         // the layout file
    std::string temporary;    // the name a new version is written under, beside it
    std::string sheets_file;  // the sheets file, named in a new file's first line
    // A new version takes the mode of the old file, or of `mode_model` (the
    // file whose layout file it is) when there is none, and is never
    // readable by more people than `mode_limit` (the database file).
    std::string mode_model;
    std::string mode_limit;
    // Read only when it is a regular file of the user's own, not reached
    // through a link: the unsaved changes' layout file. Anything else at the
    // name (a link, a FIFO, another user's file) is not read and counts as
    // no file; a new version is renamed over a link or a FIFO, never
    // written through it.
    bool own_only = false;
  };
  LayoutStore(Files& files, Place place);

  const std::string& file_name() const { return place_.file; }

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
  // replaced. Each writing goes to the temporary name, is forced to the
  // disk, takes the mode the place gives and is renamed into place, and the
  // folder is forced to the disk.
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
  // The same for each of several sheets, the file read once.
  struct Wanted {
    std::string name;
    std::string check;
  };
  std::vector<Found> find_each(const std::vector<Wanted>& wanted);

  // Removes the file, when it is one that was read (for an own_only place:
  // a regular file of the user's own); false when such a file is still there.
  bool remove();

 private:
  // The file's text split in parts: empty for a missing file, nothing when
  // it is there but does not read.
  std::optional<LayoutFileText> read();
  bool write(const LayoutFileText& text);

  // What stands at the name counts as no file: an own_only place's file
  // that is not the user's own.
  bool foreign();

  Files& files_;
  Place place_;
  // From prepare() to finish(): the file without the parts of the changed
  // sheets, and the new parts.
  bool pending_ = false;
  LayoutFileText rest_;
  std::vector<LayoutPart> new_parts_;
};

}  // namespace mivo
