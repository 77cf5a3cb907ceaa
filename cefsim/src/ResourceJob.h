// Drives one CefResourceHandler through one request on CEF's IO thread, in
// CEF's order: ProcessRequest, (Continue) GetResponseHeaders, ReadResponse
// until it returns false; Cancel() when the request is killed before it
// completed (including after ProcessRequest refused it). Each request's story
// is recorded for tests (SimSchemeControl).
#ifndef CEFSIM_SRC_RESOURCEJOB_H_
#define CEFSIM_SRC_RESOURCEJOB_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "include/cef_resource_handler.h"
#include "SimLiveCounter.h"
#include "cefsim_export.h"

namespace cefsim {

struct ResourceOutcome {
  enum Kind { kCancelled, kServed, kRedirected };
  Kind kind = kCancelled;
  // ERR_ABORTED for a cancelled request, ERR_NONE otherwise.
  cef_errorcode_t error = ERR_ABORTED;
  // Filled by the handler's GetResponseHeaders (NULL when cancelled before).
  CefRefPtr<CefResponse> response;
  int status = 0;
  std::string mime_type;
  std::string redirect_url;
  std::string body;
};

// What tests can read about one request that reached a resource handler.
struct ResourceRecord {
  uint64 identifier = 0;
  std::string url;
  std::string scheme;
  cef_resource_type_t resource_type = RT_SUB_RESOURCE;
  int transition_type = 0;
  int browser_id = 0;  // 0: not from a browser
  int64 frame_id = 0;
  bool main_frame = false;
  bool from_factory = false;  // a scheme factory (else the client's GetResourceHandler)
  bool process_request_result = false;
  bool cancel_called = false;
  bool finished = false;
  ResourceOutcome::Kind outcome = ResourceOutcome::kCancelled;
  int status = 0;
  std::string mime_type;
  std::string body;
};

class CEFSIM_EXPORT ResourceJob : public std::enable_shared_from_this<ResourceJob> {
 public:
  typedef std::function<void(const ResourceOutcome&)> Done;
  // Runs on IO once the handler's response headers are known and the request
  // is not a redirect, before the first ReadResponse.
  typedef std::function<void(CefRefPtr<CefResponse>)> Headers;

  // IO thread. Calls ProcessRequest before returning. The job keeps itself
  // alive until it ends; |done| runs exactly once, on IO.
  static std::shared_ptr<ResourceJob> Start(CefRefPtr<CefResourceHandler> handler,
                                            CefRefPtr<CefRequest> request,
                                            Done done,
                                            const ResourceRecord& record);

  // IO thread. Kills an unfinished request: the handler's Cancel(), then
  // |done| with kCancelled. No effect once the job ended.
  void Cancel();
  bool IsDone() const { return done_flag_; }
  // IO thread, right after Start (the headers are read in a later IO task).
  // Ignored by a job that already ended, so the hook cannot outlive it.
  void SetHeadersHook(Headers hook) {
    if (!done_flag_)
      headers_hook_ = std::move(hook);
  }

  // Entry points of the job's CefCallback (IO thread).
  void OnContinue();
  void OnCallbackCancel();

  ~ResourceJob();

  // Every request that reached a resource handler since the last clear.
  static std::vector<ResourceRecord> Records();
  static void ClearRecords();
  // IO thread: cancels every unfinished job (runtime shutdown).
  static void CancelAll();

 private:
  ResourceJob(CefRefPtr<CefResourceHandler> handler, CefRefPtr<CefRequest> request, Done done,
              const ResourceRecord& record);

  enum class State { kProcessing, kHeaders, kReading, kWaitingRead, kDone };

  void Begin();
  void ReadHeaders();
  void ReadMore();
  void Finish(ResourceOutcome outcome, bool call_cancel);
  void UpdateRecord();

  CefRefPtr<CefResourceHandler> handler_;
  CefRefPtr<CefRequest> request_;
  Done done_;
  Headers headers_hook_;
  CefRefPtr<CefCallback> callback_;
  std::shared_ptr<ResourceJob> self_;
  State state_ = State::kProcessing;
  bool done_flag_ = false;
  int64 expected_length_ = -1;
  ResourceOutcome outcome_;
  size_t record_index_ = 0;
  ResourceRecord record_;
  SimLive<SimLiveKind::kResourceJob> live_;
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_RESOURCEJOB_H_
