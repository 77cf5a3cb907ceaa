// DCHECK-style assertions. In this runtime they are always on: a failed check
// prints where and what failed to stderr and aborts, so that a callback on the
// wrong thread (CEF_REQUIRE_UI_THREAD()) or another contract breach fails a
// test loudly instead of passing silently.
#ifndef CEF_INCLUDE_BASE_CEF_LOGGING_H_
#define CEF_INCLUDE_BASE_CEF_LOGGING_H_
#pragma once

#include <ostream>
#include <sstream>

#include "include/internal/cef_export.h"
#include "include/internal/cef_string.h"

namespace cef_logging {

// Collects the message of a failed check; its destructor reports and aborts.
class CEF_EXPORT CheckFailure {
 public:
  CheckFailure(const char* file, int line, const char* condition);
  [[noreturn]] ~CheckFailure();
  std::ostream& stream() { return stream_; }

 private:
  std::ostringstream stream_;
  const char* file_;
  int line_;
  const char* condition_;
};

// Lets the ternary in DCHECK have type void on both branches.
struct Voidify {
  void operator&(std::ostream&) {}
};

}  // namespace cef_logging

// Streams a CefString as UTF-8, for log and check messages.
inline std::ostream& operator<<(std::ostream& out, const CefString& str) { return out << str.ToString(); }

#ifndef DCHECK
#define DCHECK(condition)            \
  (condition) ? static_cast<void>(0) \
              : cef_logging::Voidify() & cef_logging::CheckFailure(__FILE__, __LINE__, #condition).stream()
#endif

#ifndef CHECK
#define CHECK(condition) DCHECK(condition)
#endif

#ifndef DCHECK_EQ
#define DCHECK_EQ(a, b) DCHECK((a) == (b))
#define DCHECK_NE(a, b) DCHECK((a) != (b))
#define DCHECK_LE(a, b) DCHECK((a) <= (b))
#define DCHECK_LT(a, b) DCHECK((a) < (b))
#define DCHECK_GE(a, b) DCHECK((a) >= (b))
#define DCHECK_GT(a, b) DCHECK((a) > (b))
#endif

#ifndef NOTREACHED
#define NOTREACHED() DCHECK(false)
#endif

#endif  // CEF_INCLUDE_BASE_CEF_LOGGING_H_
