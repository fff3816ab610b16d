// Timing pieces of work: one in milliseconds, several in turn round after round, and their medians.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"

namespace mivo::bench {

// Reads a whole file through the buffer, piece by piece, as a floor does;
// the byte count.
inline long read_through(File& file, std::span<unsigned char> buffer) {
  long total = 0;
  for (;;) {
    const Result<std::size_t> n = file.read(buffer.data(), buffer.size());
    if (!n || *n == 0) return total;
    total += static_cast<long>(*n);
  }
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t mid = v.size() / 2;
  return v.size() % 2 != 0 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// The milliseconds the work takes.
template <typename Work>
double ms_of(Work&& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One contender of a round: what it does untimed first, and the timed work,
// which gives its own milliseconds (for work that times itself). Work that
// takes seconds where the others take milliseconds may sit out the rounds
// after its first `most_rounds` (0: it runs in every round).
struct TimedWork {
  std::function<void()> before;
  std::function<double()> work;
  int most_rounds = 0;
};

// Runs every contender in turn, rounds times after one round that warms the
// caches, so that load from elsewhere on the machine weighs on all alike;
// the median of each, in the contenders' order.
inline std::vector<double> medians_in_turn(const std::vector<TimedWork>& contenders, int rounds) {
  std::vector<std::vector<double>> samples(contenders.size());
  for (int round = 0; round <= rounds; ++round) {
    for (std::size_t i = 0; i < contenders.size(); ++i) {
      if (contenders[i].most_rounds > 0 && round > contenders[i].most_rounds) continue;
      if (contenders[i].before) contenders[i].before();
      double ms = contenders[i].work();
      if (round > 0) samples[i].push_back(ms);
    }
  }
  std::vector<double> out;
  for (const auto& s : samples) out.push_back(median(s));
  return out;
}

}  // namespace mivo::bench
