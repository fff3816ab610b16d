// The words and the quoting of a sheet template that its reader and its writer share (store/sheet_template.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sheet/field.h"

namespace mivo::template_words {

// The first line the writer gives a template: a comment, which the reader skips.
constexpr std::string_view FIRST_LINE = "# A sheet for mivo_sheet --import: see mivo_sheet(1)";

// The settings of the header that are the template's own; the others are
// the layout file's entries about a sheet, which the layout file's reader takes.
constexpr std::string_view SHEET = "sheet";
constexpr std::string_view INDENT = "indent";
constexpr std::string_view WIDTH = "width";
constexpr std::string_view SPACING = "spacing";
constexpr std::string_view PAGE_SIZE = "page-size";
constexpr std::string_view REPEAT_RECORDS = "repeat-records";
constexpr std::string_view LITERAL_FLAGS = "literal-flags";
constexpr std::string_view FIELD_FLAGS = "field-flags";
constexpr std::string_view FIELD_ORDER = "field-order";
constexpr std::string_view RIGHT_TO_LEFT = "right-to-left";
// The layout file's entries that a header may hold.
constexpr std::string_view LAYOUT_ENTRIES[] = {"date-format", "time-format", "group", "line",  "lines",
                                               "hide-empty",  "across",      "step",  "start", "copies"};

// The flags a field takes when the header says nothing of them: those of a
// new field by default in mivo_rg (rg-default-flags).
constexpr std::int16_t DEFAULT_FLAGS = FLAG_FILL | FLAG_TRIM;
constexpr std::int16_t OFFSET_FLAGS = FLAG_OFFSET1 | FLAG_OFFSET2 | FLAG_OFFSET3;
// Flags a template can say: fill, trim and at most one offset.
bool flags_sayable(std::int16_t flags);
// The offset of the flags, 0 to 3, and the flags with that offset.
int offset_of(std::int16_t flags);
std::int16_t with_offset(std::int16_t flags, int offset);
// The words of a header's flags: "fill trim", "trim offset 2", "none".
std::string flags_words(std::int16_t flags);
// The flags such words say; nothing when they are not such words.
std::optional<std::int16_t> read_flags(std::span<const std::string_view> words);
// The words that make `to` of the header's `from` in a field's marker:
// "no-fill", "trim", "offset 1"; empty when they are the same.
std::string flag_changes(std::int16_t from, std::int16_t to);

// Inside a marker a backslash makes the next character an ordinary one, and
// \x with two hexadecimal digits stands for that byte. The text written so:
// a backslash before each of `specials` and before a backslash; every byte
// that is a control character or no part of a UTF-8 character shown as it
// is (a byte 128 to 255 alone, a character U+0080 to U+009F) as \xNN.
std::string escaped(std::string_view text, std::string_view specials);

}  // namespace mivo::template_words
