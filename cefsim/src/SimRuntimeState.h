// What the runtime records for the testing control API (internal).
#ifndef CEFSIM_SRC_SIMRUNTIMESTATE_H_
#define CEFSIM_SRC_SIMRUNTIMESTATE_H_

#include <string>
#include <vector>

#include "include/internal/cef_string.h"
#include "include/internal/cef_types_wrappers.h"
#include "cefsim_export.h"

namespace cefsim {

struct SimRuntimeRecord {
  bool has_settings = false;
  CefSettings settings;                        // of the last successful start
  // The final browser-process command line (argv form), kept as plain data
  // so that it outlives the runtime without counting as a live object.
  std::vector<CefString> command_line_argv;
  int initialize_calls = 0;
  int initialize_successes = 0;
  int shutdown_calls = 0;
  int shutdowns_done = 0;
  int shutdowns_ignored = 0;
  // Calls of CEF functions made without a valid context, by function name.
  std::vector<std::string> calls_without_context;
};

// A copy of the record.
CEFSIM_EXPORT SimRuntimeRecord SimRuntimeGetRecord();
CEFSIM_EXPORT void SimRuntimeSetFailNextInitialize(bool fail);

}  // namespace cefsim

#endif  // CEFSIM_SRC_SIMRUNTIMESTATE_H_
