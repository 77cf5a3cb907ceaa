/*
 * Translates the scheme registry's and the resource jobs' internal records into the plain structs
 * that tests see. Nothing is cached here: each query copies the records as they stand, so a result
 * is a snapshot that does not follow a request still in progress. Waiting works by polling those
 * same records.
 */
#include "SimSchemeControl.h"

#include <chrono>
#include <thread>

#include "ResourceJob.h"
#include "SchemeRegistry.h"

namespace cefsim {

std::vector<SimCustomScheme> SimSchemeControl::CustomSchemes(cef_process_id_t process) {
  std::vector<SimCustomScheme> result;
  for (const auto& s : SchemeRegistry::Get().CustomSchemes(process)) {
    SimCustomScheme scheme;
    scheme.scheme_name = s.scheme_name;
    scheme.is_standard = s.is_standard;
    scheme.is_local = s.is_local;
    scheme.is_display_isolated = s.is_display_isolated;
    result.push_back(scheme);
  }
  return result;
}

// The braces fill the struct by position, so the order must stay scheme, domain, factory flag; the
// two strings would swap without a compile error.
std::vector<SimFactoryRegistration> SimSchemeControl::FactoryRegistrations() {
  std::vector<SimFactoryRegistration> result;
  for (const auto& r : SchemeRegistry::Get().FactoryRegistrations())
    result.push_back(SimFactoryRegistration{r.scheme_name, r.domain_name, r.has_factory});
  return result;
}

std::vector<SimResourceRequest> SimSchemeControl::Requests() {
  std::vector<SimResourceRequest> result;
  for (const auto& r : ResourceJob::Records()) {
    SimResourceRequest request;
    request.url = r.url;
    request.scheme = r.scheme;
    request.resource_type = r.resource_type;
    request.transition_type = r.transition_type;
    request.browser_id = r.browser_id;
    request.frame_id = r.frame_id;
    request.main_frame = r.main_frame;
    request.from_factory = r.from_factory;
    request.process_request_result = r.process_request_result;
    request.cancel_called = r.cancel_called;
    // The finished flag is tested before the outcome, so an unfinished job reads as pending
    // whatever its outcome field holds. A finished job that was neither served nor redirected
    // counts as cancelled.
    if (!r.finished)
      request.outcome = SimResourceRequest::kPending;
    else if (r.outcome == ResourceOutcome::kServed)
      request.outcome = SimResourceRequest::kServed;
    else if (r.outcome == ResourceOutcome::kRedirected)
      request.outcome = SimResourceRequest::kRedirected;
    else
      request.outcome = SimResourceRequest::kCancelled;
    request.status = r.status;
    request.mime_type = r.mime_type;
    request.body = r.body;
    result.push_back(request);
  }
  return result;
}

// Counts from the start of the kept records, so requests that ended before the call count too;
// clear the records first to wait for new ones only. A count of 0 returns true at once.
bool SimSchemeControl::WaitForFinished(size_t count, const std::string& url, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    size_t finished = 0;
    for (const auto& r : ResourceJob::Records()) {
      if (r.finished && (url.empty() || r.url == url))
        ++finished;
    }
    if (finished >= count)
      return true;
    // Tested after the count, so a time-out of 0 still makes one full check.
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void SimSchemeControl::ClearRequests() {
  ResourceJob::ClearRecords();
}

}  // namespace cefsim
