// The reporter that shows the benchmarks' runs as usual and keeps them for the tables of figures.
#pragma once

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace mivo::bench {

using Run = benchmark::BenchmarkReporter::Run;

// Shows the runs as usual and keeps them for the tables.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) runs_.push_back(run);
    ConsoleReporter::ReportRuns(runs);
  }

  // The run of that name, the aggregate when one is named.
  const Run* find(const std::string& name, const std::string& aggregate = "") const {
    for (const Run& run : runs_) {
      if (run.run_name.function_name == name && run.aggregate_name == aggregate && !run.error_occurred) return &run;
    }
    return nullptr;
  }
  double counter(const std::string& name, const std::string& key) const {
    const Run* run = find(name);
    if (run == nullptr) return -1;
    auto it = run->counters.find(key);
    return it == run->counters.end() ? -1 : it->second.value;
  }
  bool has(const std::string& name, const std::string& key) const {
    const Run* run = find(name);
    return run != nullptr && run->counters.find(key) != run->counters.end();
  }
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const Run& run : runs_) {
      if (run.error_occurred) out.push_back(run.run_name.function_name + ": " + run.error_message);
    }
    return out;
  }

 private:
  std::vector<Run> runs_;
};

}  // namespace mivo::bench
