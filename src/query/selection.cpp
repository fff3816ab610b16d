// One pass over the records the index names, then a stable sort of the chosen positions.
#include "query/selection.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <system_error>
#include <thread>

#include "csv/csv_writer.h"
#include "db/records.h"

namespace mivo::query {
namespace {

constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t RECORD_NUMBERS = RECORDS_MAX + 1;

// Below this many records for each, a thread costs more than it saves.
constexpr std::size_t RECORDS_PER_THREAD_MIN = 4096;

// The number of leading fields a record must be split into to test the condition.
std::size_t fields_for(const Condition& c) {
  int needed = 0;
  for_each_field(c, [&](const FieldName& f) { needed = std::max(needed, f.position + 1); });
  return static_cast<std::size_t>(needed);
}

// The number of leading fields a record that passes must be split into to serve the request.
std::size_t fields_for_chosen(const SelectionRequest& request) {
  if (request.keep_rows) return static_cast<std::size_t>(request.field_count);
  std::size_t needed = fields_for(request.where);
  for (const SortKey& key : request.sort) needed = std::max(needed, static_cast<std::size_t>(key.field.position + 1));
  return needed;
}

// One of the conditions that must all hold, and the fields it needs split.
struct Test {
  const Condition* condition;
  std::size_t fields;
};

// The conditions joined by and at the top of `where` (and inside the ands
// there), those that need the fewest fields first: a record is split only as
// far as the next test needs, and most fail a test on an early field. The
// order changes nothing else, as a condition only reads the values.
std::vector<Test> tests_of(const Condition& where) {
  std::vector<Test> tests;
  auto collect = [&](auto& self, const Condition& c) -> void {
    if (c.kind == Condition::Kind::all) {
      for (const Condition& part : c.parts) self(self, part);
    } else {
      tests.push_back({&c, fields_for(c)});
    }
  };
  collect(collect, where);
  std::stable_sort(tests.begin(), tests.end(), [](const Test& a, const Test& b) { return a.fields < b.fields; });
  return tests;
}

// The sort keys whose prefixes a chosen position carries with it.
constexpr std::size_t PREFIXED_KEYS = 2;

// A chosen position, the record it names (by the count it was chosen
// under), and the sort prefixes of the record's first keys, each with the
// direction of its key; bit k of `whole` is set where prefix k holds the
// whole value, so that two equal ones are equal values.
struct Chosen {
  std::array<std::uint64_t, PREFIXED_KEYS> prefix;
  std::uint32_t position;
  std::uint32_t record;
  unsigned whole;
};

// What one run of record numbers chose: the chosen record numbers, rising,
// with each one's sort keys and, with keep_rows, its CSV row; or the first
// record of the run that could not be read.
struct RunChoice {
  std::uint32_t from = 0;  // the run's record numbers, from..to-1
  std::uint32_t to = 0;
  std::vector<std::uint16_t> chosen;
  std::vector<Value> keys;  // key_count values per chosen record
  std::vector<std::string_view> rows;
  // Per chosen record: its prefixes and their `whole` bits, made here so
  // that the threads make them; the position and the record are set later.
  std::vector<Chosen> sorting;
  std::optional<std::uint16_t> unreadable;
  TextStore store;  // the texts that keys and rows view
};

// Records viewed in memory come from memory far slower than the scan goes
// through them: the first bytes of a record some way ahead are asked for
// now, so that they are in the cache by the time the scan gets there.
constexpr std::uint32_t LOOK_AHEAD = 8;
constexpr std::size_t BYTES_AHEAD = 256;  // about what the values of a record fill

void ask_ahead(RecordBlocks& records, std::uint32_t n) {
#if defined(__GNUC__) || defined(__clang__)
  if (!records.concurrent() || n + LOOK_AHEAD >= RECORD_NUMBERS) return;
  if (std::optional<std::string_view> ahead = records.block(static_cast<std::uint16_t>(n + LOOK_AHEAD))) {
    for (std::size_t at = 0; at < BYTES_AHEAD; at += 64) __builtin_prefetch(ahead->data() + at);
  }
#else
  (void)records;
  (void)n;
#endif
}

// Tests every record of the run that the index names (first[n] is not NONE).
void choose_in_run(RunChoice& run, const std::vector<std::uint32_t>& first, RecordBlocks& records,
                   const SelectionRequest& request) {
  std::array<std::string_view, FIELDS_MAX> values{};
  const std::vector<Test> tests = tests_of(request.where);
  const std::span<std::string_view> kept(values.data(), fields_for_chosen(request));
  std::string row;
  for (std::uint32_t n = run.from; n < run.to; ++n) {
    if (first[n] == NONE) continue;
    // Record 0 is the database's header block.
    std::optional<std::string_view> block =
        n == 0 ? std::nullopt : records.block(static_cast<std::uint16_t>(n));
    if (!block) {
      run.unreadable = static_cast<std::uint16_t>(n);
      return;
    }
    ask_ahead(records, n);
    // Only the fields a test names are split before it is made; the rest
    // only for the records that pass.
    std::size_t split = 0;
    bool passes = true;
    for (const Test& test : tests) {
      if (test.fields > split) {
        split = test.fields;
        split_record(*block, {values.data(), split});
      }
      if (!test.condition->matches({values.data(), test.fields})) {
        passes = false;
        break;
      }
    }
    if (!passes) continue;
    if (kept.size() > split) split_record(*block, kept);
    for (const SortKey& key : request.sort) {
      run.keys.push_back(
          value_of(run.store.keep(values[static_cast<std::size_t>(key.field.position)]), request.dates));
    }
    if (request.keep_rows) {
      row.clear();
      append_csv_row(row, kept);
      run.rows.push_back(run.store.keep(row));
    }
    run.chosen.push_back(static_cast<std::uint16_t>(n));
    Chosen& c = run.sorting.emplace_back(Chosen{{}, 0, 0, 0});
    const Value* keys = run.keys.data() + run.keys.size() - request.sort.size();
    for (std::size_t k = 0; k < std::min(request.sort.size(), PREFIXED_KEYS); ++k) {
      c.prefix[k] = request.sort[k].descending ? ~sort_prefix(keys[k]) : sort_prefix(keys[k]);
      if (sort_prefix_is_whole(keys[k])) c.whole |= 1U << k;
    }
  }
}

// The threads for the scan of `named` records.
unsigned scan_threads(const SelectionRequest& request, const RecordBlocks& records, std::size_t named) {
  if (!records.concurrent()) return 1;
  unsigned wanted = request.threads;
  if (wanted == 0) {
    wanted = std::min(std::max(std::thread::hardware_concurrency(), 1U), SCAN_THREADS_MAX);
    wanted = static_cast<unsigned>(std::min<std::size_t>(wanted, std::max<std::size_t>(named / RECORDS_PER_THREAD_MIN, 1)));
  }
  return static_cast<unsigned>(std::min<std::size_t>(wanted, std::max<std::size_t>(named, 1)));
}

// Cuts the record numbers into `count` runs that hold about as many named records each.
std::vector<RunChoice> runs_of(const std::vector<std::uint32_t>& first, std::size_t named, unsigned count) {
  std::vector<RunChoice> runs(count);
  std::size_t seen = 0;
  std::uint32_t n = 0;
  for (unsigned r = 0; r < count; ++r) {
    runs[r].from = n;
    const std::size_t until = named * (r + 1) / count;
    while (n < RECORD_NUMBERS && (seen < until || r + 1 == count)) {
      if (first[n] != NONE) ++seen;
      ++n;
    }
    runs[r].to = n;
  }
  return runs;
}

// Runs `work` on the items from 0 to count - 1, each on a thread of its
// own but the first, which this one takes; a thread the system will not
// start leaves its item to this one. What an item throws is thrown here.
template <typename Work>
void on_threads(std::size_t count, Work&& work) {
  std::vector<std::exception_ptr> failures(count);
  auto guarded = [&](std::size_t i) {
    try {
      work(i);
    } catch (...) {
      failures[i] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> helpers;
    helpers.reserve(count);
    for (std::size_t i = 1; i < count; ++i) {
      try {
        helpers.emplace_back(guarded, i);
      } catch (const std::system_error&) {
        guarded(i);
      }
    }
    if (count > 0) guarded(0);
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

// A stable sort shared among `threads`: each sorts a piece of its own, and
// the pieces are merged in pairs, the earlier piece's item first on a tie,
// so the order is the one a stable sort on one thread gives.
template <typename Less>
void sort_stably(std::vector<Chosen>& items, unsigned threads, std::size_t least_per_thread, Less less) {
  const std::size_t pieces = std::max<std::size_t>(1, std::min<std::size_t>(threads, items.size() / least_per_thread));
  if (pieces == 1) {
    std::stable_sort(items.begin(), items.end(), less);
    return;
  }
  std::vector<std::size_t> bounds;
  for (std::size_t k = 0; k <= pieces; ++k) bounds.push_back(items.size() * k / pieces);
  on_threads(pieces, [&](std::size_t k) {
    std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(bounds[k]),
                     items.begin() + static_cast<std::ptrdiff_t>(bounds[k + 1]), less);
  });
  std::vector<Chosen> merged(items.size());
  while (bounds.size() > 2) {
    std::vector<std::size_t> joined;
    const std::size_t pairs = (bounds.size() - 1) / 2;
    on_threads(pairs, [&](std::size_t k) {
      const auto at = [&](std::size_t b) { return static_cast<std::ptrdiff_t>(bounds[b]); };
      std::merge(items.begin() + at(2 * k), items.begin() + at(2 * k + 1), items.begin() + at(2 * k + 1),
                 items.begin() + at(2 * k + 2), merged.begin() + at(2 * k), less);
    });
    for (std::size_t k = 0; k < pairs; ++k) joined.push_back(bounds[2 * k]);
    // A piece left without a partner stays as it is.
    if ((bounds.size() - 1) % 2 == 1) {
      std::copy(items.begin() + static_cast<std::ptrdiff_t>(bounds[bounds.size() - 2]), items.end(),
                merged.begin() + static_cast<std::ptrdiff_t>(bounds[bounds.size() - 2]));
      joined.push_back(bounds[bounds.size() - 2]);
    }
    joined.push_back(items.size());
    items.swap(merged);
    bounds = std::move(joined);
  }
}

}  // namespace

Selection select_records(const IndexImage& index, RecordBlocks& records, const SelectionRequest& request) {
  Selection result;
  const std::size_t entries = index.entries();
  // The positions that name each record number, chained in index order.
  std::vector<std::uint32_t> first(RECORD_NUMBERS, NONE);
  std::vector<std::uint32_t> next(entries, NONE);
  std::size_t named = 0;
  for (std::size_t p = entries; p-- > 0;) {
    std::uint16_t n = index.record_number(p);
    if (first[n] == NONE) ++named;
    next[p] = first[n];
    first[n] = static_cast<std::uint32_t>(p);
  }

  // Each run is scanned by a thread of its own, the first by this one.
  std::vector<RunChoice> runs = runs_of(first, named, scan_threads(request, records, named));
  on_threads(runs.size(), [&](std::size_t r) { choose_in_run(runs[r], first, records, request); });

  // The runs' choices in the order of their record numbers, as one pass
  // over them all would have made them; the first record that could not be
  // read is the one a single pass would have stopped at. Their keys and
  // rows stay where the runs keep them.
  const std::size_t key_count = request.sort.size();
  std::vector<const Value*> keys;             // per chosen record: its key_count values
  std::vector<std::uint32_t> chosen_as(entries, NONE);  // per position: its chosen record, or NONE
  std::vector<std::string_view> record_rows;  // with keep_rows: per chosen record
  std::vector<const Chosen*> sorting;         // per chosen record: its prefixes
  std::size_t total = 0;
  for (RunChoice& run : runs) {
    if (run.unreadable) {
      result.unreadable = run.unreadable;
      result.unreadable_position = first[*run.unreadable];
      return result;
    }
    total += run.chosen.size();
  }
  keys.reserve(total);
  sorting.reserve(total);
  record_rows.reserve(request.keep_rows ? total : 0);
  std::uint32_t chosen_records = 0;
  for (RunChoice& run : runs) {
    for (std::size_t i = 0; i < run.chosen.size(); ++i) {
      keys.push_back(run.keys.data() + i * key_count);
      sorting.push_back(&run.sorting[i]);
      if (request.keep_rows) record_rows.push_back(run.rows[i]);
      for (std::uint32_t p = first[run.chosen[i]]; p != NONE; p = next[p]) chosen_as[p] = chosen_records;
      ++chosen_records;
    }
    result.store.absorb(std::move(run.store));
  }

  // Most comparisons are settled by the prefixes alone, which hold the
  // direction too, without a look at the keys: a text's prefix holds all of
  // a short one, and the prefix of the next key follows. The keys decide
  // where the prefixes are equal and may not hold all.
  std::vector<Chosen> chosen;
  chosen.reserve(entries);
  for (std::size_t p = 0; p < entries; ++p) {
    const std::uint32_t r = chosen_as[p];
    if (r == NONE) continue;
    Chosen c = *sorting[r];
    c.position = static_cast<std::uint32_t>(p);
    c.record = r;
    chosen.push_back(c);
  }
  if (key_count > 0) {
    const std::size_t prefixed = std::min(key_count, PREFIXED_KEYS);
    // As many threads as the scan had; as asked for, whatever the count of items.
    const std::size_t least_per_thread = request.threads == 0 ? RECORDS_PER_THREAD_MIN : 1;
    sort_stably(chosen, static_cast<unsigned>(runs.size()), least_per_thread, [&](const Chosen& a, const Chosen& b) {
      const Value* ka = keys[a.record];
      const Value* kb = keys[b.record];
      for (std::size_t k = 0; k < key_count; ++k) {
        if (k < prefixed) {
          if (a.prefix[k] != b.prefix[k]) return a.prefix[k] < b.prefix[k];
          if ((a.whole & b.whole & (1U << k)) != 0) continue;
        }
        int order = compare_for_sort(ka[k], kb[k]);
        if (order != 0) return request.sort[k].descending ? order > 0 : order < 0;
      }
      return false;
    });
  }
  result.order.reserve(chosen.size());
  for (const Chosen& c : chosen) {
    result.order.push_back(c.position);
    if (request.keep_rows) result.rows.push_back(record_rows[c.record]);
  }
  return result;
}

}  // namespace mivo::query
