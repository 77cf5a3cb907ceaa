// cef_time_t conversions (UTC) and the version queries.
#include <math.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>

#include "include/cef_version.h"
#include "include/internal/cef_time.h"

namespace {

// struct tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 become year
// 2024, month 1. The millisecond is passed in separately because struct tm has no field for it.
void FromTm(const struct tm& t, int millisecond, cef_time_t* out) {
  out->year = t.tm_year + 1900;
  out->month = t.tm_mon + 1;
  out->day_of_week = t.tm_wday;
  out->day_of_month = t.tm_mday;
  out->hour = t.tm_hour;
  out->minute = t.tm_min;
  out->second = t.tm_sec;
  out->millisecond = millisecond;
}

// Reads the fields as UTC, since timegm ignores the local time zone. day_of_week and millisecond
// are not read, so callers that need the fraction add it themselves. timegm normalises
// out-of-range fields: 32 January becomes 1 February.
bool ToTimeT(const cef_time_t* in, time_t* out) {
  struct tm t;
  memset(&t, 0, sizeof(t));
  t.tm_year = in->year - 1900;
  t.tm_mon = in->month - 1;
  t.tm_mday = in->day_of_month;
  t.tm_hour = in->hour;
  t.tm_min = in->minute;
  t.tm_sec = in->second;
  *out = timegm(&t);
  return true;
}

}  // namespace

extern "C" {

int cef_time_to_timet(const cef_time_t* cef_time, time_t* time) {
  if (!cef_time || !time)
    return 0;
  return ToTimeT(cef_time, time) ? 1 : 0;
}

int cef_time_from_timet(time_t time, cef_time_t* cef_time) {
  if (!cef_time)
    return 0;
  struct tm t;
  if (!gmtime_r(&time, &t))
    return 0;
  FromTm(t, 0, cef_time);
  return 1;
}

int cef_time_to_doublet(const cef_time_t* cef_time, double* time) {
  if (!cef_time || !time)
    return 0;
  time_t seconds = 0;
  ToTimeT(cef_time, &seconds);
  *time = static_cast<double>(seconds) + cef_time->millisecond / 1000.0;
  return 1;
}

int cef_time_from_doublet(double time, cef_time_t* cef_time) {
  if (!cef_time)
    return 0;
  // floor rather than a plain cast keeps the fraction non-negative before 1970: -0.25 gives whole
  // -1 and 750 ms, that is 23:59:59.750 on 31 December 1969.
  const double whole = floor(time);
  const time_t seconds = static_cast<time_t>(whole);
  struct tm t;
  if (!gmtime_r(&seconds, &t))
    return 0;
  FromTm(t, static_cast<int>((time - whole) * 1000.0), cef_time);
  return 1;
}

int cef_time_now(cef_time_t* cef_time) {
  if (!cef_time)
    return 0;
  struct timeval tv;
  gettimeofday(&tv, NULL);
  struct tm t;
  const time_t seconds = tv.tv_sec;
  gmtime_r(&seconds, &t);
  FromTm(t, static_cast<int>(tv.tv_usec / 1000), cef_time);
  return 1;
}

// Positive when cef_time2 is the later one. The millisecond difference may be negative and then
// corrects the seconds: from 10 s 900 ms to 12 s 100 ms is 2000 - 800 = 1200.
int cef_time_delta(const cef_time_t* cef_time1, const cef_time_t* cef_time2, long long* delta) {
  if (!cef_time1 || !cef_time2 || !delta)
    return 0;
  time_t t1 = 0;
  time_t t2 = 0;
  ToTimeT(cef_time1, &t1);
  ToTimeT(cef_time2, &t2);
  *delta = (static_cast<long long>(t2) - t1) * 1000 + (cef_time2->millisecond - cef_time1->millisecond);
  return 1;
}

int cef_version_info(int entry) {
  switch (entry) {
    case 0:
      return CEF_VERSION_MAJOR;
    case 1:
      return CEF_COMMIT_NUMBER;
    case 2:
      return CHROME_VERSION_MAJOR;
    case 3:
      return CHROME_VERSION_MINOR;
    case 4:
      return CHROME_VERSION_BUILD;
    case 5:
      return CHROME_VERSION_PATCH;
    default:
      return 0;
  }
}

// An entry other than 0, 1 or 2 gives NULL, so callers must check before using the result as a
// string.
const char* cef_api_hash(int entry) {
  switch (entry) {
    case 0:
      return CEF_API_HASH_PLATFORM;
    case 1:
      return CEF_API_HASH_UNIVERSAL;
    case 2:
      return CEF_COMMIT_HASH;
    default:
      return NULL;
  }
}

}  // extern "C"
