// The date and time of the day, as the system's local time gives them.
#pragma once

namespace mivo {

struct LocalTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;   // 0 to 23
  int minute = 0;
  int second = 0;

  bool operator==(const LocalTime&) const = default;
};

// Now, in the local time zone; the start of 1970 should the system not tell.
LocalTime local_time_now();

}  // namespace mivo
