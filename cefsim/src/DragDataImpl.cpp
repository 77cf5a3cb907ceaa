/*
 * Holds the contents of a drag in one Data value behind a mutex. Create returns an empty, writable
 * object; setters and AddFile fill it until SetReadOnly(true), after which they are silently
 * ignored. Whether it is a link, a fragment or files is not stored but worked out from the fields
 * that are filled.
 */
#include "DragDataImpl.h"

CefRefPtr<CefDragData> CefDragData::Create() {
  return new cefsim::DragDataImpl();
}

namespace cefsim {

void DragDataImpl::SetReadOnly(bool read_only) {
  std::lock_guard<std::mutex> lock(mutex_);
  read_only_ = read_only;
}

// Copies the contents but not the read-only mark, so the clone of a read-only object can be
// edited. Only the source is locked, as no other thread knows the clone yet.
CefRefPtr<CefDragData> DragDataImpl::Clone() {
  CefRefPtr<DragDataImpl> clone = new DragDataImpl();
  std::lock_guard<std::mutex> lock(mutex_);
  clone->data_ = data_;
  return clone.get();
}

bool DragDataImpl::IsReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  return read_only_;
}

bool DragDataImpl::IsLink() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !data_.link_url.empty();
}

// A link takes precedence: with both a link URL and a fragment text, IsLink is true and this is
// false. HTML without text does not count as a fragment.
bool DragDataImpl::IsFragment() {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_.link_url.empty() && !data_.fragment_text.empty();
}

bool DragDataImpl::IsFile() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !data_.files.empty();
}

#define DRAG_GETTER(Name, field)               \
  CefString DragDataImpl::Name() {             \
    std::lock_guard<std::mutex> lock(mutex_);  \
    return data_.field;                        \
  }
// A write to a read-only object is dropped without any sign to the caller.
#define DRAG_SETTER(Name, field)                     \
  void DragDataImpl::Name(const CefString& value) {  \
    std::lock_guard<std::mutex> lock(mutex_);        \
    if (!read_only_)                                 \
      data_.field = value;                           \
  }

DRAG_GETTER(GetLinkURL, link_url)
DRAG_GETTER(GetLinkTitle, link_title)
DRAG_GETTER(GetLinkMetadata, link_metadata)
DRAG_GETTER(GetFragmentText, fragment_text)
DRAG_GETTER(GetFragmentHtml, fragment_html)
DRAG_GETTER(GetFragmentBaseURL, fragment_base_url)
DRAG_SETTER(SetLinkURL, link_url)
DRAG_SETTER(SetLinkTitle, link_title)
DRAG_SETTER(SetLinkMetadata, link_metadata)
DRAG_SETTER(SetFragmentText, fragment_text)
DRAG_SETTER(SetFragmentHtml, fragment_html)
DRAG_SETTER(SetFragmentBaseURL, fragment_base_url)

#undef DRAG_GETTER
#undef DRAG_SETTER

CefString DragDataImpl::GetFileName() {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_.files.empty() ? CefString() : data_.files.front();
}

size_t DragDataImpl::GetFileContents(CefRefPtr<CefStreamWriter> /*writer*/) {
  // No file contents in the page model.
  return 0;
}

bool DragDataImpl::GetFileNames(std::vector<CefString>& names) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces the caller's list, even with an empty one.
  names = data_.files;
  return !names.empty();
}

void DragDataImpl::ResetFileContents() {}

void DragDataImpl::AddFile(const CefString& path, const CefString& /*display_name*/) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The display name is not kept.
  if (!read_only_)
    data_.files.push_back(path);
}

}  // namespace cefsim
