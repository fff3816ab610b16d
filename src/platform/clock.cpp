// The local time through POSIX.
#include "platform/clock.h"

#include <ctime>

namespace mivo {

LocalTime local_time_now() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  if (now == static_cast<std::time_t>(-1) || ::localtime_r(&now, &parts) == nullptr) return {};
  // The C library counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

}  // namespace mivo
