// A calendar date in local time, kept as the number YYYYMMDD.
#pragma once

#include <sal/types.h>

#include <ctime>

class Date {
 public:
  // Today, in local time.
  Date();
  Date(sal_uInt16 day, sal_uInt16 month, sal_uInt16 year) : date_(sal_uInt32(year) * 10000 + month * 100 + day) {}
  // The local date of a moment of the system clock.
  static Date FromTime(std::time_t moment);

  sal_uInt16 GetDay() const { return sal_uInt16(date_ % 100); }
  sal_uInt16 GetMonth() const { return sal_uInt16(date_ / 100 % 100); }
  sal_uInt16 GetYear() const { return sal_uInt16(date_ / 10000); }
  sal_uInt32 GetDate() const { return date_; }
  bool IsValid() const;

  friend bool operator==(const Date& a, const Date& b) { return a.date_ == b.date_; }
  friend bool operator!=(const Date& a, const Date& b) { return a.date_ != b.date_; }
  friend bool operator<(const Date& a, const Date& b) { return a.date_ < b.date_; }

 private:
  sal_uInt32 date_;
};
