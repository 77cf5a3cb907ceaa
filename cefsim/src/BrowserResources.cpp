// The resource pipeline on CEF's IO thread: OnBeforeResourceLoad, the
// client's GetResourceHandler, the scheme handler factories, then the page
// model; redirects, responses and failures go back to the navigation on UI.
#include "BrowserImpl.h"

#include "BrowserCallbacks.h"
#include "BrowserLoad.h"
#include "BrowserRegistry.h"
#include "BrowserTask.h"
#include "FrameImpl.h"
#include "RequestImpl.h"
#include "ResourceJob.h"
#include "ResponseImpl.h"
#include "SchemeRegistry.h"
#include "SimUrl.h"
#include "include/wrapper/cef_helpers.h"

namespace cefsim {

namespace {

// The counter is raised before the comparison, so the 20th redirect is still followed and the 21st
// fails. The same number bounds how often a client may change one target.
const int kMaxRedirects = 20;

// Schemes the network side serves itself (here: through the page model).
bool IsBuiltinScheme(const std::string& scheme) {
  static const char* const kSchemes[] = {"http", "https", "file", "ftp",
                                         "about", "data", "blob"};
  // The comparison is exact, so the scheme has to arrive in lower case.
  for (const char* known : kSchemes) {
    if (scheme == known)
      return true;
  }
  return false;
}

CefRefPtr<CefResponse> MakeResponse(int status) {
  CefRefPtr<ResponseImpl> response = new ResponseImpl();
  response->SetStatus(status);
  // A status other than 200 gets an empty status text; 404, for example, carries only its number.
  response->SetStatusText(status == 200 ? "OK" : "");
  response->SetMimeType("text/html");
  // Set last, once the fields above are filled in.
  response->SetReadOnly(true);
  return response.get();
}

ResourceRecord RecordFor(int browser_id, CefRefPtr<FrameImpl> frame,
                         CefRefPtr<CefRequest> request) {
  ResourceRecord record;
  record.identifier = request->GetIdentifier();
  record.url = request->GetURL().ToString();
  record.scheme = SchemeRegistry::SchemeOf(record.url);
  record.resource_type = request->GetResourceType();
  record.transition_type = request->GetTransitionType();
  record.browser_id = browser_id;
  // A null frame is recorded as id 0 and as not the main frame.
  record.frame_id = frame ? frame->id() : 0;
  record.main_frame = frame && frame->is_main();
  return record;
}

}  // namespace

// Starts one pass for the load's current URL. Each step that continues after a client answer or a
// job checks |cancelled| and |closed_| again, because either can change in between.
void BrowserImpl::RunPipeline(const std::shared_ptr<Load>& load) {
  CEF_REQUIRE_IO_THREAD();
  if (load->cancelled || closed_)
    return;
  // Each pass gets a new request and clears the announced flag, so its response is reported to the
  // client even if an earlier pass had already announced one.
  load->request = MakeRequest(load, load->url(), false);
  load->response_announced = false;
  CefRefPtr<CefRequestHandler> handler = request_handler();
  if (!handler) {
    PipelineAfterBeforeLoad(load, true);
    return;
  }
  CefRefPtr<BrowserImpl> self = this;
  // The closure holds the browser and the load, which keeps both alive for as long as the client
  // delays its answer.
  CefRefPtr<RequestCallbackImpl> callback = new RequestCallbackImpl(
      TID_IO, [self, load](bool /*released*/, bool allow) {
        self->PipelineAfterBeforeLoad(load, allow);
      });
  const cef_return_value_t result = handler->OnBeforeResourceLoad(
      this, load->frame.get(), load->request.get(), callback.get());
  if (result == RV_CONTINUE_ASYNC)
    return;  // the client answers through |callback| (dropping it cancels)
  // Immediate answers take the same path as delayed ones. Any result other than RV_CONTINUE
  // arrives as a refusal and ends in ERR_ABORTED.
  callback->Continue(result == RV_CONTINUE);
}

// Chooses who answers the request, in a fixed order: the client's resource handler, then a scheme
// handler factory, then the page model or a fallback chosen by scheme.
void BrowserImpl::PipelineAfterBeforeLoad(const std::shared_ptr<Load>& load,
                                          bool allow) {
  CEF_REQUIRE_IO_THREAD();
  if (load->cancelled || closed_)
    return;
  if (!allow) {
    PipelineFail(load, ERR_ABORTED);
    return;
  }
  // Compared in canonical form, so that a mere difference in spelling is not taken for a redirect.
  const std::string url = SimUrl::CanonicalOrSame(load->request->GetURL().ToString());
  if (url != load->url()) {
    // A URL changed in OnBeforeResourceLoad redirects the request.
    PipelineRedirect(load, url);
    return;
  }
  // The client's chance to edit the request ended with OnBeforeResourceLoad; later callbacks see
  // it read-only.
  load->request->SetReadOnly(true);
  CefRefPtr<BrowserImpl> self = this;
  // The length reported to the client is the size of the body the job collected.
  ResourceJob::Done done = [self, load](const ResourceOutcome& outcome) {
    self->PipelineJobDone(load, outcome.kind, outcome.error, outcome.status,
                          outcome.response, outcome.redirect_url,
                          static_cast<int64>(outcome.body.size()));
  };
  // A handler's response reaches the client between its headers and its body.
  ResourceJob::Headers headers = [self, load](CefRefPtr<CefResponse> response) {
    self->AnnounceResponse(load, response);
  };
  CefRefPtr<CefRequestHandler> handler = request_handler();
  CefRefPtr<CefResourceHandler> resource_handler =
      handler ? handler->GetResourceHandler(this, load->frame.get(), load->request.get())
              : nullptr;
  if (resource_handler) {
    ResourceRecord record = RecordFor(id_, load->frame, load->request.get());
    record.from_factory = false;
    // Start can return null, hence the check before the headers hook is attached. Either way the
    // factories and the page model are not tried after a client handler was supplied.
    load->job = ResourceJob::Start(resource_handler, load->request.get(), done, record);
    if (load->job)
      load->job->SetHeadersHook(headers);
    return;
  }
  std::shared_ptr<ResourceJob> job =
      SchemeRegistry::Get().Start(this, load->frame.get(), load->request.get(), done);
  // A null job means that no factory took the request, and the choice falls to the scheme.
  if (job) {
    job->SetHeadersHook(headers);
    load->job = job;
    return;
  }
  const std::string scheme = SchemeRegistry::SchemeOf(url);
  // A built-in scheme goes to the page model. A registered custom scheme that nobody served is an
  // error. Any other scheme, such as mailto, goes to the UI thread as a protocol execution.
  if (IsBuiltinScheme(scheme)) {
    PipelineServeFromModel(load);
  } else if (SchemeRegistry::Get().IsCustomScheme(scheme)) {
    PipelineFail(load, ERR_UNKNOWN_URL_SCHEME);
  } else {
    PostUI([self, load]() { self->ProtocolExecution(load); });
  }
}

void BrowserImpl::PipelineJobDone(const std::shared_ptr<Load>& load, int kind,
                                  cef_errorcode_t error, int status,
                                  CefRefPtr<CefResponse> response,
                                  const std::string& redirect_url, int64 length) {
  CEF_REQUIRE_IO_THREAD();
  // The job's callback captures |load| while |load| owns the job, so the reference is dropped
  // first, even for a cancelled load.
  load->job.reset();
  if (load->cancelled || closed_)
    return;
  switch (kind) {
    case ResourceOutcome::kServed:
      // A handler that leaves the status at 0 is treated as 200, and a missing response is
      // replaced by a plain one.
      PipelineResponse(load, status > 0 ? status : 200,
                       response ? response : MakeResponse(200), length);
      break;
    case ResourceOutcome::kRedirected:
      PipelineRedirect(load, redirect_url);
      break;
    default:
      // ERR_NONE would make a failure look like a success, so it becomes ERR_ABORTED, which
      // PipelineFail reports as canceled.
      PipelineFail(load, error != ERR_NONE ? error : ERR_ABORTED);
      break;
  }
}

// The order of checks matters: a certificate problem comes before a load error, and a load error
// before a redirect, so a page with several of them shows only the first.
void BrowserImpl::PipelineServeFromModel(const std::shared_ptr<Load>& load) {
  CEF_REQUIRE_IO_THREAD();
  if (load->cancelled || closed_)
    return;
  const std::string url = load->url();
  const SimPage page = SimPageModel::Lookup(url);
  // Applies to https only. |certificate_allowed| lets a load whose certificate was accepted pass
  // this point without being asked about again.
  if (page.certificate_error != ERR_NONE && SchemeRegistry::SchemeOf(url) == "https" &&
      !load->certificate_allowed && !ignore_certificate_errors_) {
    CefRefPtr<BrowserImpl> self = this;
    const cef_errorcode_t error = page.certificate_error;
    PostUI([self, load, error]() { self->CertificateError(load, error); });
    return;
  }
  // A page whose error comes after the commit is not stopped here; it goes on and gets a response
  // first.
  if (page.load_error != ERR_NONE && !page.error_after_commit) {
    PipelineFail(load, page.load_error);
    return;
  }
  if (!page.redirect_url.empty()) {
    PipelineRedirect(load, page.redirect_url);
    return;
  }
  // No body is handed over for a model page, so the length is 0.
  PipelineResponse(load, page.status_code, MakeResponse(page.status_code), 0);
}

void BrowserImpl::PipelineRedirect(const std::shared_ptr<Load>& load,
                                   std::string new_url) {
  CEF_REQUIRE_IO_THREAD();
  // The count belongs to the load, so it adds up over all its passes, including redirects caused
  // by a client editing the URL.
  if (++load->redirects > kMaxRedirects) {
    PipelineFail(load, ERR_TOO_MANY_REDIRECTS);
    return;
  }
  CefRefPtr<RequestImpl> old_request = load->request;
  old_request->SetReadOnly(true);
  // A Location header may be relative to the request's URL.
  new_url = SimUrl::Resolve(load->url(), new_url);
  if (CefRefPtr<CefRequestHandler> handler = request_handler()) {
    // A target the client changes is announced again, as CEF does.
    for (int i = 0; i < kMaxRedirects; ++i) {
      // |target| is passed by reference and the client may overwrite it. If A is changed to B, the
      // client is called again with B, and the loop ends once B comes back unchanged. After 20
      // rounds the last target is used.
      CefString target = new_url;
      handler->OnResourceRedirect(this, load->frame.get(), old_request.get(), target);
      const std::string changed = SimUrl::CanonicalOrSame(target.ToString());
      if (changed == new_url)
        break;
      new_url = changed;
    }
  }
  // Stored before the post, so the UI step already finds the new URL in the load.
  load->set_url(new_url);
  CefRefPtr<BrowserImpl> self = this;
  PostUI([self, load, new_url]() { self->RedirectOnUI(load, new_url); });
}

void BrowserImpl::PipelineResponse(const std::shared_ptr<Load>& load, int status,
                                   CefRefPtr<CefResponse> response, int64 length) {
  CEF_REQUIRE_IO_THREAD();
  // Does nothing if the headers hook has already announced this response, so the client sees
  // OnResourceResponse once per pass and before OnResourceLoadComplete.
  AnnounceResponse(load, response);
  if (CefRefPtr<CefRequestHandler> handler = request_handler()) {
    handler->OnResourceLoadComplete(this, load->frame.get(), load->request.get(), response,
                                    UR_SUCCESS, length);
  }
  CefRefPtr<BrowserImpl> self = this;
  // The commit is posted after the client callbacks have returned, so they precede it.
  PostUI([self, load, status]() { self->Commit(load, status); });
}

void BrowserImpl::AnnounceResponse(const std::shared_ptr<Load>& load,
                                   CefRefPtr<CefResponse> response) {
  CEF_REQUIRE_IO_THREAD();
  if (load->response_announced || load->cancelled || closed_)
    return;
  // Set before the client is called, so a nested call cannot announce the response twice.
  load->response_announced = true;
  if (CefRefPtr<CefRequestHandler> handler = request_handler()) {
    CefRefPtr<CefRequest> request = load->request.get();
    handler->OnResourceResponse(this, load->frame.get(), request, response);
    // A filter would rewrite the body; cefsim passes bodies through unfiltered.
    CefRefPtr<CefResponseFilter> filter =
        handler->GetResourceResponseFilter(this, load->frame.get(), request, response);
    if (filter)
      filter->InitFilter();
  }
}

// Ends the pass with an error. The client gets a status 0 response and no OnResourceResponse from
// here; the UI thread is told even when there is no handler or request.
void BrowserImpl::PipelineFail(const std::shared_ptr<Load>& load, cef_errorcode_t code) {
  CEF_REQUIRE_IO_THREAD();
  if (load->request) {
    if (CefRefPtr<CefRequestHandler> handler = request_handler()) {
      load->request->SetReadOnly(true);
      handler->OnResourceLoadComplete(this, load->frame.get(), load->request.get(),
                                      MakeResponse(0),
                                      code == ERR_ABORTED ? UR_CANCELED : UR_FAILED, 0);
    }
  }
  CefRefPtr<BrowserImpl> self = this;
  PostUI([self, load, code]() { self->FailProvisional(load, code); });
}

// --- Sub-resources ------------------------------------------------------------

namespace {

// One sub-resource request of a page, on IO.
struct SubResource : std::enable_shared_from_this<SubResource> {
  CefRefPtr<BrowserImpl> browser;
  CefRefPtr<FrameImpl> frame;
  CefRefPtr<RequestImpl> request;
  // Read once in Begin and then kept, so all callbacks of this request go to the same handler even
  // if the browser drops its client meanwhile.
  CefRefPtr<CefRequestHandler> handler;
  std::shared_ptr<ResourceJob> job;
  // Position of this request in the |resources| list of the browser's record.
  size_t record_index = 0;
  // Counts only the redirects followed through the page model.
  int redirects = 0;
  std::function<void()> done_on_ui;
  // The first outcome wins; later calls to Finish do nothing.
  bool finished = false;

  void Begin(const std::string& url, cef_resource_type_t type);
  void AfterBeforeLoad(bool allow);
  void Finish(SimResourceRecord::Outcome outcome, int status, cef_errorcode_t error);
};

void SubResource::Begin(const std::string& url, cef_resource_type_t type) {
  request = new RequestImpl();
  // Relative URLs are resolved against the frame's URL, or against an empty base when there is no
  // frame.
  request->SetURL(SimUrl::Resolve(frame ? frame->url() : std::string(), url));
  request->SetMethod("GET");
  request->SetResourceType(type);
  request->SetTransitionType(TT_LINK);
  request->SetIdentifier(RequestImpl::NextIdentifier());
  request->SetFirstPartyForCookies(frame ? frame->url() : std::string());
  // One read: the browser's close may drop its client at any moment.
  CefRefPtr<CefClient> client = browser->client();
  handler = client ? client->GetRequestHandler() : nullptr;
  if (!handler) {
    AfterBeforeLoad(true);
    return;
  }
  // Needs an object owned by a shared_ptr, as RunSubResource creates it. The closure is what keeps
  // the request alive while the client delays its answer.
  std::shared_ptr<SubResource> self = shared_from_this();
  CefRefPtr<RequestCallbackImpl> callback = new RequestCallbackImpl(
      TID_IO, [self](bool /*released*/, bool allow) { self->AfterBeforeLoad(allow); });
  const cef_return_value_t result =
      handler->OnBeforeResourceLoad(browser.get(), frame.get(), request.get(), callback.get());
  if (result != RV_CONTINUE_ASYNC)
    callback->Continue(result == RV_CONTINUE);
}

// Follows the same order as a page load: client handler, factories, page model. Each way out leads
// to Finish, directly or through the job's callback.
void SubResource::AfterBeforeLoad(bool allow) {
  if (!allow || browser->IsClosed()) {
    Finish(SimResourceRecord::kCancelled, 0, ERR_ABORTED);
    return;
  }
  request->SetReadOnly(true);
  std::shared_ptr<SubResource> self = shared_from_this();
  ResourceJob::Done done = [self](const ResourceOutcome& outcome) {
    // The job's callback holds this object and this object holds the job, so the reference is
    // dropped here to break the cycle.
    self->job.reset();
    if (outcome.kind == ResourceOutcome::kServed)
      self->Finish(SimResourceRecord::kServed, outcome.status > 0 ? outcome.status : 200,
                   ERR_NONE);
    else if (outcome.kind == ResourceOutcome::kRedirected)
      self->Finish(SimResourceRecord::kServed, 302, ERR_NONE);
    else
      self->Finish(SimResourceRecord::kCancelled, 0,
                   outcome.error != ERR_NONE ? outcome.error : ERR_ABORTED);
  };
  CefRefPtr<CefResourceHandler> resource_handler =
      handler ? handler->GetResourceHandler(browser.get(), frame.get(), request.get()) : nullptr;
  if (resource_handler) {
    ResourceRecord record = RecordFor(browser->id(), frame, request.get());
    job = ResourceJob::Start(resource_handler, request.get(), done, record);
    return;
  }
  job = SchemeRegistry::Get().Start(browser.get(), frame.get(), request.get(), done);
  if (job)
    return;
  std::string url = request->GetURL().ToString();
  const std::string scheme = SchemeRegistry::SchemeOf(url);
  // Sub-resources have no protocol execution, so a scheme that is not built in fails here, custom
  // or not.
  if (!IsBuiltinScheme(scheme)) {
    Finish(SimResourceRecord::kFailed, 0, ERR_UNKNOWN_URL_SCHEME);
    return;
  }
  SimPage page = SimPageModel::Lookup(url);
  // Redirects are followed in place, without a new request or another OnBeforeResourceLoad. A page
  // with a load error ends the loop even if it also names a redirect.
  while (!page.redirect_url.empty() && page.load_error == ERR_NONE) {
    if (++redirects > kMaxRedirects) {
      Finish(SimResourceRecord::kFailed, 0, ERR_TOO_MANY_REDIRECTS);
      return;
    }
    CefString target = SimUrl::Resolve(url, page.redirect_url);
    // The client is asked once per hop, and its change to |target| is taken as the next URL.
    if (handler)
      handler->OnResourceRedirect(browser.get(), frame.get(), request.get(), target);
    url = SimUrl::CanonicalOrSame(target.ToString());
    page = SimPageModel::Lookup(url);
  }
  if (page.load_error != ERR_NONE) {
    Finish(SimResourceRecord::kFailed, 0, page.load_error);
    return;
  }
  if (handler) {
    CefRefPtr<CefResponse> response = MakeResponse(page.status_code);
    handler->OnResourceResponse(browser.get(), frame.get(), request.get(), response);
    handler->OnResourceLoadComplete(browser.get(), frame.get(), request.get(), response,
                                    UR_SUCCESS, 0);
  }
  Finish(SimResourceRecord::kServed, page.status_code, ERR_NONE);
}

void SubResource::Finish(SimResourceRecord::Outcome outcome, int status,
                         cef_errorcode_t error) {
  if (finished)
    return;
  finished = true;
  const size_t index = record_index;
  // Capturing by reference is fine because Update runs the function before it returns.
  BrowserRegistry::Get().Update(browser->id(), [&](BrowserRecord& record) {
    // An index outside the list is ignored, so only an existing entry is filled in.
    if (index < record.resources.size()) {
      record.resources[index].outcome = outcome;
      record.resources[index].status = status;
      record.resources[index].error = error;
    }
  });
  // A failed sub-resource fails only itself; the page's load goes on.
  if (done_on_ui)
    PostUI(done_on_ui);
}

}  // namespace

void BrowserImpl::RunSubResource(CefRefPtr<FrameImpl> frame, const std::string& url,
                                 cef_resource_type_t type, size_t record_index,
                                 std::function<void()> done_on_ui) {
  CEF_REQUIRE_IO_THREAD();
  std::shared_ptr<SubResource> sub = std::make_shared<SubResource>();
  // The fields are set before the closed check, because Finish needs the browser, the index and
  // the callback.
  sub->browser = this;
  sub->frame = frame;
  sub->record_index = record_index;
  sub->done_on_ui = std::move(done_on_ui);
  if (closed_) {
    // A closed browser still gets an outcome recorded and its callback posted, so whoever counts
    // pending sub-resources is not left waiting.
    sub->Finish(SimResourceRecord::kCancelled, 0, ERR_ABORTED);
    return;
  }
  sub->Begin(url, type);
}

}  // namespace cefsim
