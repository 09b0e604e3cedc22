// The creation date of a document, in the local time of the host.
#include "core/clock.h"

#include <ctime>

#include "core/buffer.h"
#include "core/number_format.h"

namespace veldris {

namespace {

void put_two_digits(Buffer &out, int value) {
  if (value < 10) out.push('0');
  put_int(out, value);
}

}  // namespace

// "Tue Dec 22 01:21:03 2026": the day and month names are English whatever
// the locale, since they are part of the document, not of the user interface.
void local_date_text(Buffer &out) {
  static const char days[] = "SunMonTueWedThuFriSat";
  static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return;
  out.append(days + 3 * (local.tm_wday % 7), 3).push(' ');
  out.append(months + 3 * (local.tm_mon % 12), 3).push(' ');
  put_two_digits(out, local.tm_mday);
  out.push(' ');
  put_two_digits(out, local.tm_hour);
  out.push(':');
  put_two_digits(out, local.tm_min);
  out.push(':');
  put_two_digits(out, local.tm_sec);
  out.push(' ');
  int year = local.tm_year + 1900;
  for (int width = 1000; width > 1 && year >= 0 && year < width; width /= 10)
    out.push(' ');
  put_int(out, year);
}

}  // namespace veldris
