// The tables of figures that the benchmark program writes from the kept runs.
#pragma once

#include "harness/bench_context.h"
#include "harness/kept_runs.h"
#include "tables/table_text.h"

namespace mivo::bench {

// The program against its own floor, and what the terminal costs.
Table figures_table(const KeepingReporter& runs);
// The package's tools against the tools a user might pick instead.
Table peers_table(const KeepingReporter& runs, const BenchContext& context);
// How the time grows with the size of the work.
Table growth_table(const KeepingReporter& runs);

}  // namespace mivo::bench
