// CefCookieManager::DeleteCookies: what it deletes and the count it reports.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "include/cef_cookie.h"
#include "support_CefRuntime.h"
#include "support_RecordingClient.h"

namespace {

using cefsim_test::WaitUntil;

const int kNotCalled = -100;

// Keeps what the manager reports on IO.
class Reported : public CefSetCookieCallback, public CefDeleteCookiesCallback {
 public:
  void OnComplete(bool success) override { result = success ? 1 : 0; }
  void OnComplete(int num_deleted) override { result = num_deleted; }
  int Wait() {
    WaitUntil([this]() { return result != kNotCalled; });
    return result;
  }
  std::atomic<int> result{kNotCalled};
  IMPLEMENT_REFCOUNTING(Reported);
};

bool Set(CefRefPtr<CefCookieManager> manager, const std::string& url, const std::string& name) {
  CefCookie cookie;
  CefString(&cookie.name) = name;
  CefString(&cookie.value) = "v";
  CefRefPtr<Reported> reported = new Reported();
  return manager->SetCookie(url, cookie, reported.get()) && reported->Wait() == 1;
}

int Delete(CefRefPtr<CefCookieManager> manager, const std::string& url, const std::string& name) {
  CefRefPtr<Reported> reported = new Reported();
  if (!manager->DeleteCookies(url, name, reported.get()))
    return kNotCalled;
  return reported->Wait();
}

TEST(CoreCookies, DeleteByNameReportsNoCount) {
  ASSERT_TRUE(cefsim_test::StartCef());
  CefRefPtr<CefCookieManager> manager = CefCookieManager::GetGlobalManager(NULL);
  ASSERT_TRUE(manager);

  // A cookie named "one" on each host, "two" on a.test. Without a URL every
  // cookie goes, whatever the name; with a URL and a name the store deletes
  // that cookie and reports -1 instead of a count.
  const struct {
    const char* url;
    const char* name;
    int reported;
    int left;
  } cases[] = {
      {"http://a.test/", "one", -1, 2},
      {"http://a.test/", "missing", -1, 3},
      {"http://a.test/", "", 2, 1},
      {"", "one", 3, 0},
      {"", "", 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " " + c.name);
    ASSERT_NE(kNotCalled, Delete(manager, "", ""));
    ASSERT_TRUE(Set(manager, "http://a.test/", "one"));
    ASSERT_TRUE(Set(manager, "http://a.test/", "two"));
    ASSERT_TRUE(Set(manager, "http://b.test/", "one"));
    EXPECT_EQ(c.reported, Delete(manager, c.url, c.name));
    EXPECT_EQ(c.left, Delete(manager, "", ""));
  }
  manager = NULL;
  cefsim_test::StopCef();
}

}  // namespace
