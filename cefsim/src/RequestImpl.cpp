/*
 * Keeps one request's URL, method, referrer, headers, body and flags behind a single mutex. The
 * CefRequest setters ask Writable first, so on a read-only request they change nothing and log a
 * line; the setters for resource type, transition type and identifier skip that question. Header
 * maps passed in lose their Referer entries, which leaves SetReferrer as the way to give a
 * referrer. Clone makes an independent writable copy, and SetReadOnly freezes the body along with
 * the request.
 */
#include "RequestImpl.h"

#include <atomic>
#include <cctype>
#include <cstdio>

#include "RequestPostData.h"

namespace cefsim {

namespace {

// Compares the whole name without regard to case: "Referer" and "REFERER" match, "X-Referer" does
// not.
bool IsReferer(const CefString& name) {
  std::string n = name.ToString();
  // The cast to unsigned char matters because std::tolower is undefined for negative values, which
  // a plain char can hold for non-ASCII bytes.
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n == "referer";
}

}  // namespace

// A new request is a writable GET with identifier 0; NextIdentifier starts at 1, so 0 marks a
// request that has not been numbered.
RequestImpl::RequestImpl()
    : method_("GET"),
      referrer_policy_(REFERRER_POLICY_DEFAULT),
      flags_(UR_FLAG_NONE),
      resource_type_(RT_SUB_RESOURCE),
      transition_type_(TT_EXPLICIT) {}

RequestImpl::~RequestImpl() = default;

// The atomic increment returns the new value, so threads calling at the same time get different
// numbers without a lock.
uint64 RequestImpl::NextIdentifier() {
  static std::atomic<uint64> next{0};
  return ++next;
}

// Locks only the source, since no other thread can know the copy yet. The identifier is copied
// too, so a clone that should count as a new request needs its own SetIdentifier call. read_only_
// is not copied.
CefRefPtr<RequestImpl> RequestImpl::Clone() {
  CefRefPtr<RequestImpl> copy = new RequestImpl();
  std::lock_guard<std::mutex> lock(mutex_);
  copy->url_ = url_;
  copy->method_ = method_;
  copy->referrer_url_ = referrer_url_;
  copy->referrer_policy_ = referrer_policy_;
  // Sharing the body would let a change through the clone show up in the original, and would carry
  // over its read-only state. The body's own mutex is taken while this one is held, the same order
  // as in SetReadOnly.
  if (post_data_)
    copy->post_data_ = RequestPostData::CopyOf(post_data_);
  copy->headers_ = headers_;
  copy->flags_ = flags_;
  copy->first_party_ = first_party_;
  copy->resource_type_ = resource_type_;
  copy->transition_type_ = transition_type_;
  copy->identifier_ = identifier_;
  return copy;
}

void RequestImpl::SetReadOnly(bool read_only) {
  std::lock_guard<std::mutex> lock(mutex_);
  read_only_ = read_only;
  // GetPostData hands out the stored object itself, so the body has to refuse changes too. Only
  // freezing is passed on: SetReadOnly(false) leaves the body as it is.
  if (read_only_ && post_data_) {
    // A client may have set its own CefPostData implementation; the cast then yields null and that
    // body keeps its own state.
    if (RequestPostData* impl = dynamic_cast<RequestPostData*>(post_data_.get()))
      impl->SetReadOnly(true);
  }
}

// No Writable check here or in the next two setters, so these fields can still be filled in on a
// read-only request.
void RequestImpl::SetResourceType(ResourceType type) {
  std::lock_guard<std::mutex> lock(mutex_);
  resource_type_ = type;
}

void RequestImpl::SetTransitionType(TransitionType type) {
  std::lock_guard<std::mutex> lock(mutex_);
  transition_type_ = type;
}

void RequestImpl::SetIdentifier(uint64 identifier) {
  std::lock_guard<std::mutex> lock(mutex_);
  identifier_ = identifier;
}

// Reads read_only_ without locking, so the caller must already hold mutex_. Calling IsReadOnly
// here instead would lock the same non-recursive mutex twice.
bool RequestImpl::Writable(const char* what) {
  if (!read_only_)
    return true;
  // CEF asserts in debug builds and ignores the change in release builds.
  std::fprintf(stderr, "cefsim: CefRequest::%s on a read-only request ignored\n", what);
  return false;
}

void RequestImpl::StripReferer(HeaderMap& map) {
  // The map can hold several entries under one name, so the loop visits them all. erase returns
  // the next entry, which is why only the other branch advances.
  for (auto it = map.begin(); it != map.end();) {
    if (IsReferer(it->first))
      it = map.erase(it);
    else
      ++it;
  }
}

bool RequestImpl::IsReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  return read_only_;
}

CefString RequestImpl::GetURL() {
  std::lock_guard<std::mutex> lock(mutex_);
  return url_;
}

void RequestImpl::SetURL(const CefString& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Writable("SetURL"))
    url_ = url;
}

CefString RequestImpl::GetMethod() {
  std::lock_guard<std::mutex> lock(mutex_);
  return method_;
}

void RequestImpl::SetMethod(const CefString& method) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Writable("SetMethod"))
    method_ = method;
}

void RequestImpl::SetReferrer(const CefString& referrer_url,
                              ReferrerPolicy policy) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!Writable("SetReferrer"))
    return;
  referrer_url_ = referrer_url;
  referrer_policy_ = policy;
}

CefString RequestImpl::GetReferrerURL() {
  std::lock_guard<std::mutex> lock(mutex_);
  return referrer_url_;
}

CefRequest::ReferrerPolicy RequestImpl::GetReferrerPolicy() {
  std::lock_guard<std::mutex> lock(mutex_);
  return referrer_policy_;
}

// Returns the shared body, not a copy, or null when none is set; changes made through it take
// effect in this request.
CefRefPtr<CefPostData> RequestImpl::GetPostData() {
  std::lock_guard<std::mutex> lock(mutex_);
  return post_data_;
}

void RequestImpl::SetPostData(CefRefPtr<CefPostData> postData) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Writable("SetPostData"))
    post_data_ = postData;
}

void RequestImpl::GetHeaderMap(HeaderMap& headerMap) {
  std::lock_guard<std::mutex> lock(mutex_);
  headerMap = headers_;
}

// Replaces the whole map instead of merging. Stripping works on the stored copy because the
// caller's map is const.
void RequestImpl::SetHeaderMap(const HeaderMap& headerMap) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!Writable("SetHeaderMap"))
    return;
  headers_ = headerMap;
  StripReferer(headers_);
}

void RequestImpl::Set(const CefString& url,
                      const CefString& method,
                      CefRefPtr<CefPostData> postData,
                      const HeaderMap& headerMap) {
  std::lock_guard<std::mutex> lock(mutex_);
  // One check under one lock covers all four fields, so either all are replaced or none. Referrer,
  // flags and first-party URL stay untouched.
  if (!Writable("Set"))
    return;
  url_ = url;
  method_ = method;
  post_data_ = postData;
  headers_ = headerMap;
  StripReferer(headers_);
}

int RequestImpl::GetFlags() {
  std::lock_guard<std::mutex> lock(mutex_);
  return flags_;
}

void RequestImpl::SetFlags(int flags) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Writable("SetFlags"))
    flags_ = flags;
}

CefString RequestImpl::GetFirstPartyForCookies() {
  std::lock_guard<std::mutex> lock(mutex_);
  return first_party_;
}

void RequestImpl::SetFirstPartyForCookies(const CefString& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (Writable("SetFirstPartyForCookies"))
    first_party_ = url;
}

CefRequest::ResourceType RequestImpl::GetResourceType() {
  std::lock_guard<std::mutex> lock(mutex_);
  return resource_type_;
}

CefRequest::TransitionType RequestImpl::GetTransitionType() {
  std::lock_guard<std::mutex> lock(mutex_);
  return transition_type_;
}

uint64 RequestImpl::GetIdentifier() {
  std::lock_guard<std::mutex> lock(mutex_);
  return identifier_;
}

}  // namespace cefsim

CefRefPtr<CefRequest> CefRequest::Create() {
  return new cefsim::RequestImpl();
}
