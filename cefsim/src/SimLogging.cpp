// Failed DCHECKs: report and abort, so that contract breaches fail tests.
#include <cstdio>
#include <cstdlib>

#include "include/base/cef_logging.h"

namespace cef_logging {

CheckFailure::CheckFailure(const char* file, int line, const char* condition)
    : file_(file), line_(line), condition_(condition) {}

CheckFailure::~CheckFailure() {
  const std::string message = stream_.str();
  std::fprintf(stderr, "[cefsim] %s:%d: Check failed: %s%s%s\n", file_, line_, condition_,
               message.empty() ? "" : ". ", message.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace cef_logging
