/*
 * Holds one piece of a request body as a type plus either a file name or a byte buffer. Each SetTo
 * method sets the type and clears the content that no longer applies, so the getters can return
 * their field without looking at the type. The SetTo methods silently do nothing on a read-only
 * element, and CopyOf builds its writable copy through them.
 */
#include "RequestPostDataElement.h"

#include <algorithm>
#include <cstring>

namespace cefsim {

RequestPostDataElement::RequestPostDataElement() : type_(PDE_TYPE_EMPTY) {}
RequestPostDataElement::~RequestPostDataElement() = default;

CefRefPtr<CefPostDataElement> RequestPostDataElement::CopyOf(
    CefRefPtr<CefPostDataElement> source) {
  CefRefPtr<RequestPostDataElement> copy = new RequestPostDataElement();
  // A null source yields an element of type PDE_TYPE_EMPTY, so callers get an object either way.
  if (!source)
    return copy.get();
  switch (source->GetType()) {
    case PDE_TYPE_BYTES: {
      std::vector<unsigned char> data(source->GetBytesCount());
      if (!data.empty())
        source->GetBytes(data.size(), data.data());
      // Called for an empty buffer too, so that a zero-length bytes element stays PDE_TYPE_BYTES
      // in the copy instead of turning into an empty one.
      copy->SetToBytes(data.size(), data.data());
      break;
    }
    case PDE_TYPE_FILE:
      // Copies the file name only; the file itself is not opened or read.
      copy->SetToFile(source->GetFile());
      break;
    default:
      break;
  }
  return copy.get();
}

void RequestPostDataElement::SetReadOnly(bool read_only) {
  std::lock_guard<std::mutex> lock(mutex_);
  read_only_ = read_only;
}

bool RequestPostDataElement::IsReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  return read_only_;
}

void RequestPostDataElement::SetToEmpty() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (read_only_)
    return;
  type_ = PDE_TYPE_EMPTY;
  file_.clear();
  bytes_.clear();
}

void RequestPostDataElement::SetToFile(const CefString& fileName) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (read_only_)
    return;
  type_ = PDE_TYPE_FILE;
  file_ = fileName;
  bytes_.clear();
}

void RequestPostDataElement::SetToBytes(size_t size, const void* bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (read_only_)
    return;
  type_ = PDE_TYPE_BYTES;
  file_.clear();
  const auto* begin = static_cast<const unsigned char*>(bytes);
  // A null pointer or a zero size still makes this a bytes element, with a count of 0. Otherwise
  // the data is copied, and the caller may free its buffer afterwards.
  if (begin && size > 0)
    bytes_.assign(begin, begin + size);
  else
    bytes_.clear();
}

CefPostDataElement::Type RequestPostDataElement::GetType() {
  std::lock_guard<std::mutex> lock(mutex_);
  return type_;
}

CefString RequestPostDataElement::GetFile() {
  std::lock_guard<std::mutex> lock(mutex_);
  return file_;
}

size_t RequestPostDataElement::GetBytesCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_.size();
}

size_t RequestPostDataElement::GetBytes(size_t size, void* bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!bytes)
    return 0;
  // Copies from the first byte on each call, up to the smaller size: with 10 bytes stored, a size
  // of 4 returns 4 and a size of 20 returns 10.
  size_t n = std::min(size, bytes_.size());
  if (n > 0)
    std::memcpy(bytes, bytes_.data(), n);
  return n;
}

}  // namespace cefsim

CefRefPtr<CefPostDataElement> CefPostDataElement::Create() {
  return new cefsim::RequestPostDataElement();
}
