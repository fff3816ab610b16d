// The layout file beside the sheets file: a sheet's sections, groups, date and time formats, the lines left
// out when empty, labels side by side, and its fields' formats, computed values and closing up, as lines of
// text a person or a script can read and write.
//
// The file holds one part per sheet: a "sheet NAME" line, then the sheet's
// entries up to the next "sheet" line. A part's "check" entry ties it to the
// sheet's block in the sheets file as it was when the part was written, so
// that a part is never applied to another version of the block (one stored
// by a program that does not know this file, or edited by hand): its fields
// and lines could then be others. The entries are documented in mivo_rg(1).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/computed_words.h"
#include "sheet/sheet.h"

namespace mivo {

// The check of a sheet's block: a 64-bit FNV-1a hash, in 16 hexadecimal
// digits, of its settings line and field lines, each taken without its line
// end (LF, and a CR before it) and followed by one LF. The marker line is
// not part of it, so a block keeps its check under another name.
class BlockCheck {
 public:
  void add_line(std::string_view line);
  std::string text() const;

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325u;
};
// The check of a block as sheet_block_text writes it, marker line first.
std::string block_check(std::string_view block_text);

// One sheet's part of a layout file: its lines from the "sheet" line up to
// the next one, each ended by LF, and where they begin in the file.
struct LayoutPart {
  std::string name;
  std::string check;  // empty when the part has no check entry
  std::string text;
  int first_line = 1;  // the file's line number of the "sheet" line
};

// A layout file: the lines in front of the first part, and the parts in file order.
struct LayoutFileText {
  std::string front;
  std::vector<LayoutPart> parts;
};
LayoutFileText split_layout_file(std::string_view text);
std::string join_layout_file(const LayoutFileText& file);

// The part that keeps what the sheet has beyond its block, for the block
// stored under the name with that check; empty when the sheet has nothing
// of the kind (a sheet that uses none of it has no part).
std::string layout_part_text(std::string_view name, std::string_view check, const Sheet& sheet);

// The words of a field's entry, after its place and what it computes, that
// say how it shows its value: its number format. Empty for the plain one.
std::string field_format_words(const FieldFormat& format);
// The entries of a part about the sheet as a whole: its date and time
// formats, its group keys, the sections of its lines and the entries kept
// unknown, each ended by LF; empty for a layout that has none.
std::string layout_sheet_entries(const ReportLayout& layout);

// What a part said that could not be taken: the file's line number and why.
struct LayoutNote {
  int line = 0;
  std::string text;
};
struct LayoutApplied {
  std::vector<LayoutNote> ignored;  // entries that do not read or do not fit the sheet: left out
  bool kept_unknown = false;        // entries this version does not know: kept as they are for the next store
};

// Applies the part's entries to the sheet just loaded from its block;
// `block_fields` are the sheet's fields in the order of their lines in the
// block. An entry that does not read, or does not fit the sheet (a field
// that is not there, a computed value where it has no meaning, a group
// level without the ones before it), is left out and noted. Entries of a
// kind this version does not know are kept in the layout: with the field
// they are about, or with the sheet.
LayoutApplied apply_layout_part(const LayoutPart& part, Sheet& sheet, std::span<SheetField* const> block_fields);

}  // namespace mivo
