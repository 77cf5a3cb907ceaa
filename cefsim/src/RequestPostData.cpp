/*
 * Stores the elements of a request body as a mutex-guarded list of shared references. Changes go
 * through AddElement, RemoveElement and RemoveElements, which do nothing once the list is
 * read-only. CopyOf duplicates the elements as well as the list, and SetReadOnly passes its value
 * down to them.
 */
#include "RequestPostData.h"

#include <algorithm>
#include <vector>

#include "RequestPostDataElement.h"

namespace cefsim {

RequestPostData::RequestPostData() = default;
RequestPostData::~RequestPostData() = default;

// Reads the source through the public interface, so it also works for a client's own
// implementation. A null source gives an empty list, not null.
CefRefPtr<CefPostData> RequestPostData::CopyOf(CefRefPtr<CefPostData> source) {
  CefRefPtr<RequestPostData> copy = new RequestPostData();
  if (!source)
    return copy.get();
  ElementVector elements;
  source->GetElements(elements);
  for (const auto& element : elements)
    copy->elements_.push_back(RequestPostDataElement::CopyOf(element));
  return copy.get();
}

void RequestPostData::SetReadOnly(bool read_only) {
  std::lock_guard<std::mutex> lock(mutex_);
  read_only_ = read_only;
  // Elements are handed out by reference, so freezing the list alone would leave their contents
  // open to change. Their mutexes are taken while this one is held: list first, then element.
  for (const auto& element : elements_) {
    if (auto* impl = dynamic_cast<RequestPostDataElement*>(element.get()))
      impl->SetReadOnly(read_only);
  }
}

bool RequestPostData::IsReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  return read_only_;
}

bool RequestPostData::HasExcludedElements() {
  return false;
}

size_t RequestPostData::GetElementCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return elements_.size();
}

// The caller gets its own list, but the elements in it are the stored ones.
void RequestPostData::GetElements(ElementVector& elements) {
  std::lock_guard<std::mutex> lock(mutex_);
  elements = elements_;
}

bool RequestPostData::RemoveElement(CefRefPtr<CefPostDataElement> element) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (read_only_ || !element)
    return false;
  // Matches by object identity: another element with equal bytes is not found, and the result is
  // false.
  auto it = std::find_if(elements_.begin(), elements_.end(),
                         [&](const CefRefPtr<CefPostDataElement>& e) { return e.get() == element.get(); });
  if (it == elements_.end())
    return false;
  elements_.erase(it);
  return true;
}

bool RequestPostData::AddElement(CefRefPtr<CefPostDataElement> element) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (read_only_ || !element)
    return false;
  // Refuses an object that is already in the list; two separate elements with the same content are
  // both accepted.
  for (const auto& e : elements_) {
    if (e.get() == element.get())
      return false;
  }
  elements_.push_back(element);
  return true;
}

void RequestPostData::RemoveElements() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    elements_.clear();
}

}  // namespace cefsim

CefRefPtr<CefPostData> CefPostData::Create() {
  return new cefsim::RequestPostData();
}
