/*
 * Holds one response's status, status text, mime type and headers behind a single mutex, which
 * each getter and setter takes for its whole body. The setters test the read-only flag under that
 * same lock and silently drop the write when it is set, so a caller gets no sign of a refused
 * change. Two getter calls in a row are two separate locks, not one snapshot.
 */
#include "ResponseImpl.h"

#include <cctype>
#include <string>

namespace cefsim {

namespace {

std::string Lower(const CefString& text) {
  std::string s = text.ToString();
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

ResponseImpl::ResponseImpl() = default;
ResponseImpl::~ResponseImpl() = default;

// Works in both directions: passing false makes the setters take effect again.
void ResponseImpl::SetReadOnly(bool read_only) {
  std::lock_guard<std::mutex> lock(mutex_);
  read_only_ = read_only;
}

bool ResponseImpl::IsReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  return read_only_;
}

int ResponseImpl::GetStatus() {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

void ResponseImpl::SetStatus(int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    status_ = status;
}

CefString ResponseImpl::GetStatusText() {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_text_;
}

void ResponseImpl::SetStatusText(const CefString& statusText) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    status_text_ = statusText;
}

CefString ResponseImpl::GetMimeType() {
  std::lock_guard<std::mutex> lock(mutex_);
  return mime_type_;
}

void ResponseImpl::SetMimeType(const CefString& mimeType) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    mime_type_ = mimeType;
}

CefString ResponseImpl::GetHeader(const CefString& name) {
  // Header names compare without regard to case, as HTTP's do.
  std::lock_guard<std::mutex> lock(mutex_);
  // Both sides are lowered for the comparison only, so "content-type" finds a stored
  // "Content-Type" and the map keeps its spelling.
  const std::string wanted = Lower(name);
  for (const auto& header : headers_) {
    // When a name occurs more than once, the first match in map order wins; GetHeaderMap gives
    // them all.
    if (Lower(header.first) == wanted)
      return header.second;
  }
  // An absent header and one with an empty value look the same to the caller.
  return CefString();
}

void ResponseImpl::GetHeaderMap(HeaderMap& headerMap) {
  std::lock_guard<std::mutex> lock(mutex_);
  headerMap = headers_;
}

// Replaces the whole map instead of merging, so headers missing from the new map are gone.
void ResponseImpl::SetHeaderMap(const HeaderMap& headerMap) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    headers_ = headerMap;
}

}  // namespace cefsim

CefRefPtr<CefResponse> CefResponse::Create() {
  return new cefsim::ResponseImpl();
}
