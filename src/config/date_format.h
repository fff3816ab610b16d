// The date and the time of a report's run as a sheet's formats write them.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace mivo {

constexpr std::string_view DEFAULT_DATE_FORMAT = "YYYY-MM-DD";
constexpr std::string_view DEFAULT_TIME_FORMAT = "hh:mm";

// The pattern with YYYY replaced by the year in four digits, YY by its last
// two, MM by the month, DD by the day, hh by the hour (00 to 23), mm by the
// minute and ss by the second, each in two digits; every other character
// is copied as it is. The same patterns serve for dates and times.
std::string format_date_time(std::string_view pattern, const LocalTime& time);

}  // namespace mivo
