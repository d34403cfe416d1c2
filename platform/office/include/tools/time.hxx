// A time of day in local time, kept as the number HHMMSShh (hh: hundredths of a second).
#pragma once

#include <sal/types.h>

#include <ctime>

class Time {
 public:
  // Now, in local time.
  Time();
  Time(sal_uInt16 hour, sal_uInt16 minute, sal_uInt16 second = 0, sal_uInt16 hundredths = 0)
      : time_(sal_uInt32(hour) * 1000000 + minute * 10000 + second * 100 + hundredths) {}
  // The local time of day of a moment of the system clock.
  static Time FromTime(std::time_t moment);

  sal_uInt16 GetHour() const { return sal_uInt16(time_ / 1000000); }
  sal_uInt16 GetMin() const { return sal_uInt16(time_ / 10000 % 100); }
  sal_uInt16 GetSec() const { return sal_uInt16(time_ / 100 % 100); }
  sal_uInt16 Get100Sec() const { return sal_uInt16(time_ % 100); }
  sal_uInt32 GetTime() const { return time_; }

  friend bool operator==(const Time& a, const Time& b) { return a.time_ == b.time_; }
  friend bool operator!=(const Time& a, const Time& b) { return a.time_ != b.time_; }
  friend bool operator<(const Time& a, const Time& b) { return a.time_ < b.time_; }

 private:
  sal_uInt32 time_;
};
