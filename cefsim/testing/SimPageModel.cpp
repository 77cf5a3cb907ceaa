/*
 * Keeps the page for each URL in one process-wide map; each operation locks the same mutex, and
 * pages are copied in and out, so a later Set does not alter a page already looked up.
 */
#include "SimPageModel.h"

#include <map>
#include <mutex>

namespace cefsim {

namespace {

// Built on first use, so it is ready even for a caller that runs during static initialisation.
std::mutex& PagesMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, SimPage>& Pages() {
  static std::map<std::string, SimPage> pages;
  return pages;
}

}  // namespace

void SimPageModel::Set(const std::string& url, const SimPage& page) {
  std::lock_guard<std::mutex> lock(PagesMutex());
  Pages()[url] = page;
}

void SimPageModel::Remove(const std::string& url) {
  std::lock_guard<std::mutex> lock(PagesMutex());
  Pages().erase(url);
}

void SimPageModel::Clear() {
  std::lock_guard<std::mutex> lock(PagesMutex());
  Pages().clear();
}

SimPage SimPageModel::Lookup(const std::string& url) {
  std::lock_guard<std::mutex> lock(PagesMutex());
  // URLs match as exact strings: one with a trailing slash is another entry.
  auto it = Pages().find(url);
  if (it != Pages().end())
    return it->second;
  return SimPage();
}

bool SimPageModel::Has(const std::string& url) {
  std::lock_guard<std::mutex> lock(PagesMutex());
  return Pages().count(url) != 0;
}

}  // namespace cefsim
