/*
 * Keeps one atomic counter per object kind, raised and lowered by the SimLive members of the
 * counted objects. Count, Total and Report read the counters without a lock, so a sum or report is
 * exact only while no objects come or go.
 */
#include "SimLiveCounter.h"

#include <atomic>
#include <sstream>

namespace cefsim {

namespace {

// Static storage starts at zero, so objects made during static initialisation are counted too.
std::atomic<int> g_counts[static_cast<int>(SimLiveKind::kCount)];

// Indexed by SimLiveKind, so keep the order of the enum.
const char* const kNames[] = {
    "browser",  "frame",    "renderer-object", "value",   "message",        "task",
    "task-runner", "command-line", "request", "response", "callback", "resource-job",
    "menu-model", "drag-data", "cookie-manager", "request-context", "router", "other",
};
// Checks the number of names, not their order.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(SimLiveKind::kCount),
              "a name for every kind");

}  // namespace

void SimLiveCounter::Add(SimLiveKind kind) { g_counts[static_cast<int>(kind)].fetch_add(1); }

void SimLiveCounter::Remove(SimLiveKind kind) { g_counts[static_cast<int>(kind)].fetch_sub(1); }

int SimLiveCounter::Count(SimLiveKind kind) {
  if (kind >= SimLiveKind::kCount)
    return 0;
  return g_counts[static_cast<int>(kind)].load();
}

int SimLiveCounter::Total() {
  int total = 0;
  for (int i = 0; i < static_cast<int>(SimLiveKind::kCount); ++i)
    total += g_counts[i].load();
  return total;
}

const char* SimLiveCounter::Name(SimLiveKind kind) {
  if (kind >= SimLiveKind::kCount)
    return "";
  return kNames[static_cast<int>(kind)];
}

std::string SimLiveCounter::Report() {
  std::ostringstream out;
  for (int i = 0; i < static_cast<int>(SimLiveKind::kCount); ++i) {
    // Read once, so the value tested is the value printed.
    const int n = g_counts[i].load();
    if (n == 0)
      continue;
    if (out.tellp() > 0)
      out << ' ';
    out << kNames[i] << '=' << n;
  }
  return out.str();
}

}  // namespace cefsim
