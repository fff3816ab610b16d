// The CSV files read one after another, each checked against the fields of the first.
#include "mkdb/csv_import.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <numeric>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "common/command_line.h"
#include "db/database_format.h"
#include "db/failure_reason.h"
#include "mkdb/table_check.h"
#include "text/safe_text.h"

namespace mivo::mkdb {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Below this many rows for each, a thread costs more than it saves.
constexpr std::size_t ROWS_PER_THREAD_MIN = 4096;
constexpr unsigned CHECK_THREADS_MAX = 8;

// Calls check(i) for every i below count, the runs of them shared among
// threads (this one takes the first); what a call throws is thrown here.
template <typename Check>
void check_in_runs(std::size_t count, Check&& check) {
  const std::size_t threads = std::clamp<std::size_t>(
      std::min<std::size_t>(std::thread::hardware_concurrency(), count / ROWS_PER_THREAD_MIN), 1, CHECK_THREADS_MAX);
  std::vector<std::exception_ptr> failures(threads);
  auto run = [&](std::size_t t) {
    try {
      for (std::size_t i = count * t / threads; i < count * (t + 1) / threads; ++i) check(i);
    } catch (...) {
      failures[t] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t) {
      // A thread the system will not start leaves its run to this one.
      try {
        helpers.emplace_back(run, t);
      } catch (const std::system_error&) {
        run(t);
      }
    }
    run(0);
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

// Reads one file into the import; false, with the refusal set, where it stops.
class FileReader {
 public:
  FileReader(Files& files, const ImportChoice& choice, Import& import)
      : files_(files), choice_(choice), import_(import) {}

  bool read(std::uint32_t k) {
    const std::string& path = choice_.files[k];
    Opened file = files_.open_read(path);
    // Room for the whole file is made at once, where its size is known.
    const std::optional<FileIdentity> identity = file ? (*file)->identity() : std::nullopt;
    Result<std::string> text = file ? read_whole(**file, identity ? static_cast<std::size_t>(identity->size) : 0)
                                    : Result<std::string>(file.outcome());
    if (!text) return refuse(tool::EXIT_REFUSED, "cannot read " + safe_text(path) + because(text.outcome()));
    file->reset();
    // The text stays with the import, whose values are views of it.
    std::string_view csv = import_.texts.emplace_back(std::move(*text));
    if (csv.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
      csv.remove_prefix(BYTE_ORDER_MARK.size());
      import_.notes.push_back(where(path, 0) + "the UTF-8 byte-order mark at its start is skipped");
    }
    // The first row names the fields; reading stops at the first record
    // beyond what a database can number.
    const std::size_t room = RECORDS_MAX - import_.origins.size();
    CsvFields table = read_csv_fields(csv, room + 1);
    if (table.too_many_rows) {
      return refuse(tool::EXIT_REFUSED, where(path, table.error_line) + "record " + std::to_string(RECORDS_MAX + 1) +
                                            ": a database holds at most " + std::to_string(RECORDS_MAX) +
                                            " records; the rest of the file is not read");
    }
    if (!table.error.empty()) return refuse(tool::EXIT_REFUSED, where(path, table.error_line) + table.error);
    if (table.rows() == 0) {
      return refuse(tool::EXIT_REFUSED, where(path, 0) + "the file is empty; its first row must name the fields");
    }
    const std::span<const std::string_view> first = table.row(0);
    const std::size_t width = first.size();
    std::optional<std::vector<std::size_t>> columns =
        columns_of(k, CsvRow(first.begin(), first.end()), table.row_lines.front());
    if (!columns) return false;
    // The rows are checked by several threads, each a run of rows of its
    // own; the first row at fault in the file's order is the one refused, as
    // when they are checked one after another.
    const std::size_t count = table.rows() - 1;
    const std::size_t before = import_.origins.size();
    const std::size_t fields = columns->size();
    // The first file's records, each of every column in its order, are
    // checked where the table holds them, and the table becomes the
    // import's values: a large file's values are not copied.
    bool in_place = import_.values.empty() && fields == width && table.fields.size() == width * table.rows();
    for (std::size_t c = 0; in_place && c < fields; ++c) in_place = (*columns)[c] == c;
    for (std::size_t r = 1; in_place && r < table.rows(); ++r) in_place = table.row_starts[r] == r * width;
    const std::size_t start = import_.values.size();
    if (!in_place) import_.values.resize(start + count * fields);
    const std::span<std::string_view> values =
        in_place ? std::span<std::string_view>(table.fields).subspan(width)
                 : std::span<std::string_view>(import_.values).subspan(start);
    std::vector<Record> checked(count);
    check_in_runs(count, [&](std::size_t i) {
      checked[i] = take_record(table.row(i + 1), width, choice_.pad, *columns, import_.names, before + i + 1,
                               choice_.cut, values.subspan(i * fields, fields));
    });
    import_.origins.reserve(before + count);
    for (std::size_t i = 0; i < count; ++i) {
      const int line = table.row_lines[i + 1];
      if (!checked[i].problem.empty()) return refuse(tool::EXIT_REFUSED, where(path, line) + checked[i].problem);
      import_.values_cut += checked[i].cut;
      import_.origins.push_back({k, line});
    }
    if (in_place) {
      table.fields.erase(table.fields.begin(), table.fields.begin() + static_cast<std::ptrdiff_t>(width));
      import_.values = std::move(table.fields);
    }
    import_.copies.push_back(std::move(table.copies));
    return true;
  }

 private:
  bool refuse(int status, std::string message) {
    import_.outcome =
        Outcome::failed(std::move(message), status == tool::EXIT_USAGE ? Failure::invalid : Failure::refused);
    return false;
  }

  // The column of file k's first row that each field takes; the first
  // file's first row, or --fields, names the fields.
  std::optional<std::vector<std::size_t>> columns_of(std::uint32_t k, const CsvRow& first_row, int line) {
    const std::string at = where(choice_.files[k], line);
    Columns columns = std::vector<std::size_t>();
    if (!choice_.fields.empty()) {
      columns = choose_columns(first_row, choice_.fields);
      if (!columns) return fail(tool::EXIT_USAGE, at + std::string(columns.message()));
      if (k == 0) {
        for (const FieldChoice& field : choice_.fields) import_.names.push_back(field.name);
      }
    } else if (k == 0) {
      import_.names = first_row;
      columns->resize(first_row.size());
      std::iota(columns->begin(), columns->end(), std::size_t{0});
    } else {
      columns = match_names(first_row, import_.names);
      if (!columns) {
        return fail(tool::EXIT_REFUSED, at + "the first row does not name the fields of " +
                                            safe_text(choice_.files[0]) + " (" + quoted_list(import_.names) + "): " +
                                            std::string(columns.message()) +
                                            "; --fields takes the same columns from every file");
      }
    }
    if (k == 0) {
      import_.first_line = line;
      const Outcome named = check_field_names(import_.names, choice_.title);
      if (!named) return fail(tool::EXIT_REFUSED, at + std::string(named.message()));
    }
    return std::move(*columns);
  }
  std::nullopt_t fail(int status, std::string message) {
    refuse(status, std::move(message));
    return std::nullopt;
  }

  Files& files_;
  const ImportChoice& choice_;
  Import& import_;
};

}  // namespace

std::string where(std::string_view file, int line) {
  return safe_text(file) + (line > 0 ? ":" + std::to_string(line) + ": " : ": ");
}

Import import_csv_files(Files& files, const ImportChoice& choice) {
  Import import;
  FileReader reader(files, choice, import);
  for (std::uint32_t k = 0; k < choice.files.size(); ++k) {
    if (!reader.read(k)) break;
  }
  return import;
}

}  // namespace mivo::mkdb
