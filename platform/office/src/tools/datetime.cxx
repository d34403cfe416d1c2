/*
 * Builds dates and times of day in local time from time_t values or the current clock, and checks
 * dates against the calendar.
 */
#include <tools/date.hxx>
#include <tools/time.hxx>

#include <chrono>

namespace {

std::tm Local(std::time_t moment) {
  std::tm parts{};
#ifdef _WIN32
  localtime_s(&parts, &moment);
#else
  localtime_r(&moment, &parts);
#endif
  return parts;
}

}  // namespace

Date::Date() : Date(FromTime(std::time(nullptr))) {}

Date Date::FromTime(std::time_t moment) {
  std::tm parts = Local(moment);
  // std::tm counts months from 0 and years from 1900: tm_mon 0 and tm_year 124 give January 2024.
  return Date(sal_uInt16(parts.tm_mday), sal_uInt16(parts.tm_mon + 1), sal_uInt16(parts.tm_year + 1900));
}

bool Date::IsValid() const {
  static const sal_uInt16 days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  sal_uInt16 month = GetMonth(), year = GetYear(), day = GetDay();
  if (month < 1 || month > 12 || day < 1) return false;
  // So 2000 is a leap year and 1900 is not.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

Time::Time() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // With 1987 ms, % 1000 leaves 987 and / 10 gives 98 hundredths. FromTime takes whole seconds, so
  // they are added afterwards.
  auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
  *this = FromTime(seconds);
  time_ += sal_uInt32(hundredths);
}

Time Time::FromTime(std::time_t moment) {
  std::tm parts = Local(moment);
  return Time(sal_uInt16(parts.tm_hour), sal_uInt16(parts.tm_min), sal_uInt16(parts.tm_sec));
}
