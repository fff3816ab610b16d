// The start-up checks of a database's files, shared by the program and the tools.
#include "db/open_database.h"

#include <memory>

#include "config/format.h"

namespace mivo {

std::optional<std::string_view> open_database(Files& files, const std::string& base, Catalogue& catalogue,
                                              RecordAccess& records) {
  std::unique_ptr<File> database = files.open_read(format_text("%S.db", {base}));
  if (!database) return "could not open database";
  auto& header = catalogue.header();
  if (read_fully(*database, header.data(), header.size()) < header.size()) return "corrupt database";
  if (!catalogue.build()) return "corrupt database";

  std::unique_ptr<File> index = files.open_read(format_text("%S.x", {base}));
  if (!index) return "missing index";
  records.attach(std::move(database), std::move(index));

  std::unique_ptr<File> tag_file = files.open_read(format_text("%S.tg", {base}));
  if (!tag_file) return "missing tag file";
  auto& tags = records.tags();
  std::size_t got = read_fully(*tag_file, tags.data(), tags.size());
  tag_file->close();
  if (got < tags.size()) return "invalid tag file";
  return std::nullopt;
}

}  // namespace mivo
