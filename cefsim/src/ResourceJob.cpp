/*
 * Drives a CefResourceHandler through one request on the IO thread: ProcessRequest,
 * GetResponseHeaders, then ReadResponse until the body is complete, with Finish reporting the
 * outcome to the Done callback. When the handler has no answer yet, the job waits in its current
 * state until the handler's callback posts OnContinue to IO. A running job owns itself through
 * self_ until Finish, and handler calls may end it, so done_flag_ is checked again after them. A
 * mutex-guarded list keeps a record of each started job for readers on other threads.
 */
#include "ResourceJob.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "ResponseImpl.h"
#include "BrowserTask.h"
#include "include/cef_callback.h"
#include "include/wrapper/cef_helpers.h"

namespace cefsim {

namespace {

const int kReadChunk = 32 * 1024;
// 64 MiB, or 67,108,864 bytes; it bounds a body whose handler never reports the end.
const size_t kMaxBody = 64u * 1024u * 1024u;

std::mutex& RecordMutex() {
  // Allocated once and never deleted, so it stays usable while other static objects are being
  // destroyed at exit.
  static std::mutex* mutex = new std::mutex();
  return *mutex;
}

std::vector<ResourceRecord>& RecordList() {
  static std::vector<ResourceRecord>* records = new std::vector<ResourceRecord>();
  return *records;
}

// Unfinished jobs, so that shutdown can cancel them. IO thread only.
std::vector<std::weak_ptr<ResourceJob>>& ActiveJobs() {
  static std::vector<std::weak_ptr<ResourceJob>>* jobs = new std::vector<std::weak_ptr<ResourceJob>>();
  return *jobs;
}

// The CefCallback given to ProcessRequest and ReadResponse. Callable from any
// thread; both calls move to IO, where a job that has ended ignores them.
class JobCallback : public CefCallback {
 public:
  explicit JobCallback(std::weak_ptr<ResourceJob> job) : job_(std::move(job)) {}

  void Continue() override {
    std::weak_ptr<ResourceJob> job = job_;
    BrowserTask::Post(TID_IO, [job]() {
      if (auto j = job.lock())
        j->OnContinue();
    });
  }

  void Cancel() override {
    std::weak_ptr<ResourceJob> job = job_;
    BrowserTask::Post(TID_IO, [job]() {
      if (auto j = job.lock())
        j->OnCallbackCancel();
    });
  }

 private:
  // Weak, so a handler that keeps the callback for long does not keep a finished job alive.
  const std::weak_ptr<ResourceJob> job_;

  SimLive<SimLiveKind::kCallback> live_;

  IMPLEMENT_REFCOUNTING(JobCallback);
};

}  // namespace

ResourceJob::ResourceJob(CefRefPtr<CefResourceHandler> handler, CefRefPtr<CefRequest> request,
                         Done done, const ResourceRecord& record)
    : handler_(handler), request_(request), done_(std::move(done)), record_(record) {}

ResourceJob::~ResourceJob() = default;

// Returns null without calling |done| when handler or request is missing. Otherwise the job may
// already be finished on return: if ProcessRequest refuses, |done| runs inside this call.
std::shared_ptr<ResourceJob> ResourceJob::Start(CefRefPtr<CefResourceHandler> handler,
                                                CefRefPtr<CefRequest> request, Done done,
                                                const ResourceRecord& record) {
  CEF_REQUIRE_IO_THREAD();
  if (!handler || !request)
    return nullptr;
  std::shared_ptr<ResourceJob> job(new ResourceJob(handler, request, std::move(done), record));
  // The job keeps itself alive while it waits for the handler, even if the caller drops the
  // returned pointer. Finish breaks this cycle.
  job->self_ = job;
  job->callback_ = new JobCallback(job);
  {
    std::lock_guard<std::mutex> lock(RecordMutex());
    job->record_index_ = RecordList().size();
    RecordList().push_back(job->record_);
  }
  auto& active = ActiveJobs();
  // Expired entries are swept out at each start, which keeps the list from growing with the number
  // of past requests.
  active.erase(std::remove_if(active.begin(), active.end(),
                              [](const std::weak_ptr<ResourceJob>& j) { return j.expired(); }),
               active.end());
  active.push_back(job);
  job->Begin();
  return job;
}

std::vector<ResourceRecord> ResourceJob::Records() {
  std::lock_guard<std::mutex> lock(RecordMutex());
  return RecordList();
}

void ResourceJob::CancelAll() {
  CEF_REQUIRE_IO_THREAD();
  std::vector<std::weak_ptr<ResourceJob>> jobs;
  // Swapping first keeps the loop valid when a Done callback starts another job: that one lands in
  // the now empty shared list and is not cancelled by this pass.
  jobs.swap(ActiveJobs());
  for (const auto& weak : jobs) {
    if (auto job = weak.lock())
      job->Cancel();
  }
}

void ResourceJob::ClearRecords() {
  std::lock_guard<std::mutex> lock(RecordMutex());
  RecordList().clear();
}

void ResourceJob::UpdateRecord() {
  std::lock_guard<std::mutex> lock(RecordMutex());
  // ClearRecords may have emptied the list since this job stored its index. If index 3 is now past
  // the end, or holds another request's entry, the identifier and URL test keeps that entry from
  // being overwritten.
  if (record_index_ < RecordList().size() && RecordList()[record_index_].identifier == record_.identifier &&
      RecordList()[record_index_].url == record_.url)
    RecordList()[record_index_] = record_;
}

void ResourceJob::Begin() {
  // Keep this job alive through the call even if the handler cancels.
  std::shared_ptr<ResourceJob> keep = shared_from_this();
  const bool handled = handler_->ProcessRequest(request_, callback_);
  record_.process_request_result = handled;
  UpdateRecord();
  if (!handled && !done_flag_) {
    // As CEF: the request is cancelled (ERR_ABORTED), and killing the
    // unfinished job tells the handler.
    Finish(ResourceOutcome(), true);
  }
}

void ResourceJob::OnContinue() {
  CEF_REQUIRE_IO_THREAD();
  std::shared_ptr<ResourceJob> keep = shared_from_this();
  // Continue means "headers are ready" after ProcessRequest and "data is ready" after an empty
  // read. In other states it is ignored, so a repeated call does not start a second read.
  if (state_ == State::kProcessing) {
    state_ = State::kHeaders;
    ReadHeaders();
  } else if (state_ == State::kWaitingRead) {
    state_ = State::kReading;
    ReadMore();
  }
}

void ResourceJob::OnCallbackCancel() {
  CEF_REQUIRE_IO_THREAD();
  Cancel();
}

void ResourceJob::Cancel() {
  CEF_REQUIRE_IO_THREAD();
  if (done_flag_)
    return;
  std::shared_ptr<ResourceJob> keep = shared_from_this();
  Finish(ResourceOutcome(), true);
}

void ResourceJob::ReadHeaders() {
  CefRefPtr<ResponseImpl> response = new ResponseImpl();
  int64 length = -1;
  CefString redirect;
  handler_->GetResponseHeaders(response.get(), length, redirect);
  // The handler may have cancelled the job during the call; Finish has then cleared handler_ and
  // delivered the outcome.
  if (done_flag_)
    return;
  outcome_.response = response.get();
  outcome_.status = response->GetStatus();
  outcome_.mime_type = response->GetMimeType().ToString();
  expected_length_ = length;

  // A redirect URL from the handler wins whatever the status. The Location header counts only for
  // 300 to 399, so a 304 without one goes on as an ordinary response. For redirects neither the
  // headers hook nor the body read runs.
  std::string location = redirect.ToString();
  if (location.empty() && outcome_.status >= 300 && outcome_.status < 400)
    location = response->GetHeader("Location").ToString();
  if (!location.empty()) {
    outcome_.kind = ResourceOutcome::kRedirected;
    outcome_.error = ERR_NONE;
    outcome_.redirect_url = location;
    Finish(outcome_, false);
    return;
  }
  if (headers_hook_) {
    // The client sees the response before the body is read, as in CEF.
    Headers hook = std::move(headers_hook_);
    // Cleared before the call so that the hook runs at most once.
    headers_hook_ = nullptr;
    hook(outcome_.response);
    if (done_flag_)
      return;
  }
  state_ = State::kReading;
  // A length of 0 finishes without calling ReadResponse. A negative length means unknown, and
  // reading goes on until the handler returns false.
  if (expected_length_ == 0) {
    outcome_.kind = ResourceOutcome::kServed;
    outcome_.error = ERR_NONE;
    Finish(outcome_, false);
    return;
  }
  ReadMore();
}

void ResourceJob::ReadMore() {
  std::vector<char> buffer(kReadChunk);
  while (state_ == State::kReading && !done_flag_) {
    int bytes_read = 0;
    const bool more = handler_->ReadResponse(buffer.data(), kReadChunk, bytes_read, callback_);
    if (done_flag_)
      return;
    // False ends the body; a byte count reported along with it is not used.
    if (!more) {
      outcome_.kind = ResourceOutcome::kServed;
      outcome_.error = ERR_NONE;
      Finish(outcome_, false);
      return;
    }
    if (bytes_read <= 0) {
      // The handler answers later through the callback.
      state_ = State::kWaitingRead;
      return;
    }
    if (bytes_read > kReadChunk) {
      std::fprintf(stderr, "cefsim: ReadResponse reported %d bytes for a %d-byte buffer\n",
                   bytes_read, kReadChunk);
      // Without this limit the append below would read past the end of the buffer.
      bytes_read = kReadChunk;
    }
    outcome_.body.append(buffer.data(), static_cast<size_t>(bytes_read));
    // Stops at the announced length and cuts off the excess: for 40,000 bytes, two full chunks
    // give 65,536, and the body is trimmed to 40,000 without waiting for a false return.
    if (expected_length_ > 0 && static_cast<int64>(outcome_.body.size()) >= expected_length_) {
      outcome_.body.resize(static_cast<size_t>(expected_length_));
      outcome_.kind = ResourceOutcome::kServed;
      outcome_.error = ERR_NONE;
      Finish(outcome_, false);
      return;
    }
    if (outcome_.body.size() > kMaxBody) {
      std::fprintf(stderr, "cefsim: response body over %zu bytes, request cancelled\n", kMaxBody);
      Finish(ResourceOutcome(), true);
      return;
    }
  }
}

// The single way a job ends. |call_cancel| is true when the job stops early, so that the handler
// hears of it; served and redirected responses pass false.
void ResourceJob::Finish(ResourceOutcome outcome, bool call_cancel) {
  if (done_flag_)
    return;
  // Set before handler_->Cancel(), so a handler that cancels again from inside that call finds the
  // job already done.
  done_flag_ = true;
  state_ = State::kDone;
  if (call_cancel) {
    record_.cancel_called = true;
    handler_->Cancel();
  }
  record_.finished = true;
  record_.outcome = outcome.kind;
  record_.status = outcome.status;
  record_.mime_type = outcome.mime_type;
  record_.body = outcome.body;
  // The record is complete before |done| runs, so the callback can already see the final entry in
  // Records().
  UpdateRecord();

  // Moved out and cleared, so whatever the callback captured is released when this method returns,
  // not when the last reference to the job goes.
  Done done = std::move(done_);
  done_ = nullptr;
  headers_hook_ = nullptr;
  // Drop the handler now, on IO, as CEF releases it when the job ends.
  handler_ = nullptr;
  callback_ = nullptr;
  // Holding the reference in a local keeps the job alive until this method returns; resetting
  // self_ directly could destroy it here.
  std::shared_ptr<ResourceJob> self = std::move(self_);
  if (done)
    done(outcome);
}

}  // namespace cefsim
