// Tests for choosing and ordering records: the same choice and order whatever the number of threads the scan shares.
#include "query/selection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/database_bytes.h"
#include "query/expression_reader.h"
#include "support/faulty_files.h"
#include "support/fixtures.h"

namespace mivo::query {
namespace {

using test::TempDir;
using test::write_file;

const std::vector<std::string> FIELDS{"name", "city", "balance", "note"};

// A database of `count` records whose values repeat with different periods,
// so that conditions choose scattered runs and sort keys tie often; its
// index lists them backwards, some twice.
struct Customers {
  explicit Customers(int count) {
    const char* names[] = {"Hansen", "Berg", "Lie", "Dahl", "Moen", "Olsen", "Vik"};
    const char* cities[] = {"Oslo", "Bergen", "Tromso", "Bodo", "Molde"};
    std::string db = test::header_block(FIELDS);
    for (int n = 1; n <= count; ++n) {
      db += test::record_block({names[n % 7], cities[n % 5], std::to_string((n * 37) % 200 - 100) + ".5",
                                n % 11 == 0 ? "" : "note " + std::to_string(n)});
    }
    write_file(dir.file("c.db"), db);
    std::vector<std::uint16_t> numbers;
    for (int n = count; n >= 1; --n) {
      numbers.push_back(static_cast<std::uint16_t>(n));
      if (n % 97 == 0) numbers.push_back(static_cast<std::uint16_t>(n));  // named twice
    }
    index = test::index_bytes(numbers);
  }
  TempDir dir;
  std::string index;
};

struct Request {
  std::string where;  // empty: every record
  std::vector<std::string> sort;
  bool keep_rows = false;
};

// What a selection gives, in a form to compare.
struct Outcome {
  std::vector<std::uint32_t> order;
  std::vector<std::string> rows;
  std::optional<std::uint16_t> unreadable;
  std::size_t unreadable_position = 0;
  bool operator==(const Outcome&) const = default;
};

// Binds a field name to its place in FIELDS.
void bind(FieldName& f) {
  for (std::size_t i = 0; i < FIELDS.size(); ++i) {
    if (FIELDS[i] == f.name) f.position = static_cast<int>(i);
  }
}

Outcome choose(Files& files, const std::string& db, const std::string& index_bytes, const Request& r,
               unsigned threads, bool* concurrent = nullptr) {
  Condition where;
  if (!r.where.empty()) {
    ConditionReading reading = read_condition(r.where, DateOrder::iso);
    EXPECT_FALSE(reading.error) << r.where;
    where = std::move(reading.condition);
  }
  for_each_field(where, bind);
  std::vector<SortKey> keys;
  for (const std::string& text : r.sort) {
    SortKeyReading reading = read_sort_key(text);
    EXPECT_FALSE(reading.error) << text;
    keys.push_back(std::move(reading.key));
    bind(keys.back().field);
  }
  std::unique_ptr<File> file = files.open_read(db).value_or(nullptr);
  EXPECT_TRUE(file);
  RecordBlocks blocks(*file);
  if (concurrent) *concurrent = blocks.concurrent();
  IndexImage index(index_bytes);
  Selection s = select_records(index, blocks,
                               {.where = where,
                                .sort = keys,
                                .field_count = static_cast<int>(FIELDS.size()),
                                .keep_rows = r.keep_rows,
                                .threads = threads});
  return {s.order, {s.rows.begin(), s.rows.end()}, s.unreadable, s.unreadable_position};
}

const Request REQUESTS[] = {
    {"", {}},
    {"city = Bergen", {"name"}, true},
    {"city = Oslo and balance >= 0", {"name", "balance:desc"}},
    {"note = '' or name ~ sen", {"balance", "name"}, true},
    {"not city = Molde and not city = Bodo", {"city:desc", "name"}},
    {"balance > 1000", {"name"}, true},  // none
};

// The scan cut into runs for 2, 3 and 7 threads chooses the records one
// thread chooses, in the same order, with the same rows.
TEST(Selection, SeveralThreadsChooseAndOrderAsOne) {
  Customers c(3000);
  PosixFiles files;
  for (const Request& r : REQUESTS) {
    bool concurrent = false;
    const Outcome one = choose(files, c.dir.file("c.db"), c.index, r, 1, &concurrent);
    ASSERT_TRUE(concurrent) << "a file of the system's is viewed, and the scan can be shared";
    for (unsigned threads : {2u, 3u, 7u}) {
      EXPECT_EQ(choose(files, c.dir.file("c.db"), c.index, r, threads), one) << r.where << " on " << threads;
    }
  }
}

// A small case whose answer is known, so that the comparison above cannot
// pass on a choice that is wrong on every thread count.
TEST(Selection, TheOrderIsTheSortKeysThenTheIndexOrder) {
  Customers c(20);
  PosixFiles files;
  // Bergen: records 1 (Berg), 6 (Vik), 11 (Moen) and 16 (Lie); the index
  // lists 20 to 1, so record n stands at position 20 - n.
  for (unsigned threads : {1u, 4u}) {
    const Outcome o = choose(files, c.dir.file("c.db"), c.index, {"city = Bergen", {"name"}, true}, threads);
    EXPECT_EQ(o.order, (std::vector<std::uint32_t>{19, 4, 9, 14})) << threads;
    EXPECT_EQ(o.rows, (std::vector<std::string>{"Berg,Bergen,-63.5,note 1\n", "Lie,Bergen,92.5,note 16\n",
                                                "Moen,Bergen,-93.5,\n", "Vik,Bergen,-78.5,note 6\n"}))
        << threads;
  }
}

// Records the file does not hold whole, named in more than one run: the
// first by record number is the one reported, with the first position that
// names it, as one pass in record order stops at it.
TEST(Selection, TheFirstRecordThatCannotBeReadIsTheOneNamed) {
  Customers c(3000);
  PosixFiles files;
  const std::string index = test::index_bytes({5, 3500, 7, 3200, 3200, 10}) + c.index;
  for (unsigned threads : {1u, 2u, 5u}) {
    const Outcome o = choose(files, c.dir.file("c.db"), index, {"city = Oslo", {"name"}}, threads);
    ASSERT_TRUE(o.unreadable) << threads;
    EXPECT_EQ(*o.unreadable, 3200) << threads;
    EXPECT_EQ(o.unreadable_position, 3u) << threads;
    EXPECT_TRUE(o.order.empty()) << threads;
  }
  // The header block named by the index is no record.
  const Outcome header = choose(files, c.dir.file("c.db"), test::index_bytes({4, 0}) + c.index, {}, 3);
  ASSERT_TRUE(header.unreadable);
  EXPECT_EQ(*header.unreadable, 0);
  EXPECT_EQ(header.unreadable_position, 1u);
}

// Files that cannot be viewed are read in order on one thread, whatever is
// asked, and choose the same.
TEST(Selection, RecordsThatAreReadRatherThanViewedChooseTheSame) {
  Customers c(3000);
  PosixFiles real;
  test::FaultyFiles reading(real);  // its files are read, never viewed
  for (const Request& r : REQUESTS) {
    bool concurrent = true;
    const Outcome read = choose(reading, c.dir.file("c.db"), c.index, r, 7, &concurrent);
    EXPECT_FALSE(concurrent);
    EXPECT_EQ(read, choose(real, c.dir.file("c.db"), c.index, r, 7)) << r.where;
  }
}

}  // namespace
}  // namespace mivo::query
