/*
 * Keeps one process-wide table of pages, keyed by canonical URL. The key is computed before the
 * mutex is taken, so the lock covers just the map access, and Lookup returns a copy that later
 * changes to the table do not touch.
 */
#include "SimPageModel.h"

#include <map>
#include <mutex>

#include "SimUrl.h"

namespace cefsim {

namespace {

std::mutex& PagesMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, SimPage>& Pages() {
  static std::map<std::string, SimPage> pages;
  return pages;
}

// Pages are found by the canonical form of their URL, the one loads use.
std::string Key(const std::string& url) {
  return SimUrl::CanonicalOrSame(url);
}

}  // namespace

void SimPageModel::Set(const std::string& url, const SimPage& page) {
  const std::string key = Key(url);
  std::lock_guard<std::mutex> lock(PagesMutex());
  Pages()[key] = page;
}

void SimPageModel::Remove(const std::string& url) {
  const std::string key = Key(url);
  std::lock_guard<std::mutex> lock(PagesMutex());
  Pages().erase(key);
}

void SimPageModel::Clear() {
  std::lock_guard<std::mutex> lock(PagesMutex());
  Pages().clear();
}

SimPage SimPageModel::Lookup(const std::string& url) {
  const std::string key = Key(url);
  std::lock_guard<std::mutex> lock(PagesMutex());
  auto it = Pages().find(key);
  // An exact entry wins. Otherwise a key ending in "p#x" is retried as "p"; without a "#", find
  // gives npos and the same key is searched again.
  if (it == Pages().end()) {
    // The fragment never reaches the server.
    it = Pages().find(key.substr(0, key.find('#')));
  }
  if (it != Pages().end())
    return it->second;
  return SimPage();
}

// Exact key only, without Lookup's retry for fragments.
bool SimPageModel::Has(const std::string& url) {
  const std::string key = Key(url);
  std::lock_guard<std::mutex> lock(PagesMutex());
  return Pages().count(key) != 0;
}

}  // namespace cefsim
