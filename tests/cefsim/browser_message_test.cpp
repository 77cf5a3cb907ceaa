// Process messages cross as between processes: copied when sent, read-only
// and short-lived when received, on the receiver's thread; a render process
// that ends is reported and replaced at the next navigation.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "src/RendererProcess.h"
#include "support_BrowserFixture.h"

using cefsim::SimBrowserControl;
using cefsim::SimPage;
using cefsim::SimPageModel;
using cefsim_test::BrowserFixture;
using cefsim_test::Event;
using cefsim_test::Thread;
using cefsim_test::WaitUntil;

namespace {

// The render process's side of a test: what it received, and where.
struct RendererLog {
  // Guards the fields below: the render side's callbacks write them while the test thread sets
  // them up and reads them.
  std::mutex mutex;
  std::vector<std::string> names;
  // This flag and the next are and-ed with each received message, so one bad message leaves them
  // false. SetUp does not set them back to true, so they speak for the whole test run, not just
  // for the current test. This one also requires the source to be PID_BROWSER.
  bool all_read_only = true;
  bool all_on_renderer = true;
  int browsers_created = 0;
  // Set by a test: OnBrowserCreated holds the render process's start-up
  // for a while and notes whether this client saw a commit meanwhile.
  CefRefPtr<cefsim_test::RecordingClient> hold_start_for;
  // Written once the hold ends, so it means something only in a test that set hold_start_for.
  bool commit_before_browser_created = false;
};

// One log for the whole program, built on first use. Test and callbacks share it by reference;
// take its mutex before touching a field.
RendererLog& Log() {
  static RendererLog log;
  return log;
}

// App and render process handler are one object, so both callbacks below land on the instance the
// factory in SetUp made. What it sees goes to Log(), since the tests hold no pointer to it.
class TestRendererApp : public CefApp, public CefRenderProcessHandler {
 public:
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }
  void OnBrowserCreated(CefRefPtr<CefBrowser>) override {
    // The client is copied out under the lock and the lock dropped before polling. Holding the
    // mutex through the 300 ms would block the test thread wherever it takes the log's lock.
    CefRefPtr<cefsim_test::RecordingClient> client;
    {
      std::lock_guard<std::mutex> lock(Log().mutex);
      ++Log().browsers_created;
      client = Log().hold_start_for;
    }
    if (!client)
      return;
    // A commit may reach the browser only after this start-up: nothing may
    // arrive however long it takes (the hold only makes a fault visible).
    bool seen = client->Count("OnLoadStart") > 0;
    // In a passing run the loop uses up the full 300 ms, asking every 2 ms; it ends early only if
    // OnLoadStart has already reached the client.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (!seen && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      seen = client->Count("OnLoadStart") > 0;
    }
    std::lock_guard<std::mutex> lock(Log().mutex);
    Log().commit_before_browser_created = seen;
  }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId source,
                                CefRefPtr<CefProcessMessage> message) override {
    std::lock_guard<std::mutex> lock(Log().mutex);
    Log().names.push_back(message->GetName().ToString());
    Log().all_read_only = Log().all_read_only && message->IsReadOnly() && source == PID_BROWSER;
    // In a render process CefBrowser::GetHost() returns null, so this checks, besides the thread,
    // that the browser object is the renderer's own and not the browser process's.
    Log().all_on_renderer = Log().all_on_renderer && CefCurrentlyOn(TID_RENDERER) &&
                            !browser->GetHost();
    return true;
  }
  IMPLEMENT_REFCOUNTING(TestRendererApp);
};

class BrowserMessageTest : public BrowserFixture {
 protected:
  void SetUp() override {
    // The factory is registered once per program run, however many tests the fixture serves. That
    // happens before BrowserFixture::SetUp, so it is in place before a test can create a browser.
    static bool added = false;
    if (!added)
      cefsim::RendererProcess::AddAppFactory([]() { return new TestRendererApp(); });
    added = true;
    {
      // The reset comes before the base SetUp, and the inner scope releases the mutex before that
      // call, so the base class runs without the log locked.
      std::lock_guard<std::mutex> lock(Log().mutex);
      Log().names.clear();
      Log().browsers_created = 0;
      Log().hold_start_for = nullptr;
      Log().commit_before_browser_created = false;
    }
    BrowserFixture::SetUp();
  }
  void TearDown() override {
    {
      // The log is static and would keep its reference to the client beyond the test, so it is
      // dropped before the base class tears down.
      std::lock_guard<std::mutex> lock(Log().mutex);
      Log().hold_start_for = nullptr;
    }
    BrowserFixture::TearDown();
  }
};

// The document commits in the render process: the browser's OnLoadStart comes
// only after that process ran its start-up (custom schemes, OnBrowserCreated).
TEST_F(BrowserMessageTest, FirstCommitWaitsForTheRenderProcess) {
  {
    // This must precede CreateBrowser: OnBrowserCreated reads hold_start_for a single time, at its
    // start, and a client stored later would not hold anything.
    std::lock_guard<std::mutex> lock(Log().mutex);
    Log().hold_start_for = client_;
  }
  const int id = CreateBrowser("http://first.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  ASSERT_TRUE(SimBrowserControl::WaitForIdle(cefsim_test::kWaitMs));
  // Locked after the waits, not before: OnBrowserCreated needs the same mutex to finish, and the
  // load waits for it.
  std::lock_guard<std::mutex> lock(Log().mutex);
  EXPECT_EQ(1, Log().browsers_created) << "the render process started before the load ended";
  EXPECT_FALSE(Log().commit_before_browser_created);
}

TEST_F(BrowserMessageTest, SendCopiesTheMessage) {
  const int id = CreateBrowser("http://msg.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(id);

  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("Ping");
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  // An integer, a string and a nested list, so that the check on the receiving side covers a deep
  // copy and not just flat values.
  args->SetInt(0, 7);
  args->SetString(1, "text");
  CefRefPtr<CefListValue> nested = CefListValue::Create();
  nested->SetBool(0, true);
  args->SetList(2, nested);
  EXPECT_TRUE(browser->SendProcessMessage(PID_RENDERER, message));
  // Changes after the send stay on this side; the object can go again.
  args->SetInt(0, 99);
  // Sending does not turn the sender's object read-only, unlike the copy the receiver gets. That
  // is why it can be changed to 99 and sent a second time.
  EXPECT_FALSE(message->IsReadOnly());
  EXPECT_TRUE(browser->SendProcessMessage(PID_RENDERER, message));
  // From the browser process the valid target is the renderer; naming its own side is refused with
  // false.
  EXPECT_FALSE(browser->SendProcessMessage(PID_BROWSER, message));

  // SendProcessMessage returns before the renderer has handled the message, so the test polls. The
  // wait accepts two or more so that a surplus message shows up in the exact count below, instead
  // of as a timeout.
  ASSERT_TRUE(WaitUntil([&]() { return SimBrowserControl::RendererReceivedMessages(id).size() >= 2; }));
  const auto received = SimBrowserControl::RendererReceivedMessages(id);
  ASSERT_EQ(2u, received.size());
  // The first copy still holds 7 although the sender's list was set to 99 before the second send;
  // the second copy holds 99.
  EXPECT_EQ(7, received[0]->GetArgumentList()->GetInt(0));
  EXPECT_EQ("text", received[0]->GetArgumentList()->GetString(1).ToString());
  EXPECT_TRUE(received[0]->GetArgumentList()->GetList(2)->GetBool(0));
  EXPECT_EQ(99, received[1]->GetArgumentList()->GetInt(0));
  std::lock_guard<std::mutex> lock(Log().mutex);
  EXPECT_EQ((std::vector<std::string>{"Ping", "Ping"}), Log().names);
  EXPECT_TRUE(Log().all_read_only);
  EXPECT_TRUE(Log().all_on_renderer);
}

// A long-lived browser receives a message per query and per page event: only
// the latest 256 are kept for observation, in order.
TEST_F(BrowserMessageTest, ReceivedMessagesRecordKeepsTheLatest) {
  const int id = CreateBrowser("http://soak.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(id);
  const int sent = 300;
  for (int i = 0; i < sent; ++i) {
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("Soak");
    // The index travels as the argument, so each kept message tells which send it came from.
    message->GetArgumentList()->SetInt(0, i);
    ASSERT_TRUE(browser->SendProcessMessage(PID_RENDERER, message));
  }
  // The wait counts the handler's own log, which has no limit. The record read below stops at 256,
  // so waiting for it to reach 300 would time out.
  ASSERT_TRUE(WaitUntil([&]() {
    std::lock_guard<std::mutex> lock(Log().mutex);
    return Log().names.size() == static_cast<size_t>(sent);
  }));
  const auto kept = SimBrowserControl::RendererReceivedMessages(id);
  ASSERT_EQ(256u, kept.size());
  // With 300 sent and 256 kept, the first 44 are gone: kept[0] must carry 44 and kept[255] must
  // carry 299.
  for (size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(static_cast<int>(sent - kept.size() + i), kept[i]->GetArgumentList()->GetInt(0));
}

TEST_F(BrowserMessageTest, PageMessageReachesClientOnUiReadOnly) {
  CefRefPtr<CefProcessMessage> kept;
  std::mutex mutex;
  // The handler keeps a reference beyond the callback on purpose, to look at the object later. It
  // runs on the UI thread while the test thread reads the variable, hence the mutex.
  client_->process_message = [&](CefRefPtr<CefBrowser>, CefRefPtr<CefProcessMessage> message) {
    std::lock_guard<std::mutex> lock(mutex);
    kept = message;
    return true;
  };
  const int id = CreateBrowser("http://page.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("FromPage");
  message->GetArgumentList()->SetString(0, "hello");
  ASSERT_TRUE(SimBrowserControl::SendProcessMessage(id, message));
  ASSERT_TRUE(client_->WaitForCount("OnProcessMessageReceived", 1));
  const Event event = client_->EventsNamed("OnProcessMessageReceived")[0];
  EXPECT_EQ(Thread::kUI, event.thread);
  // For this event the code is the source process, so a message from the page reports
  // PID_RENDERER.
  EXPECT_EQ(PID_RENDERER, event.code);
  EXPECT_EQ("FromPage", event.text);
  EXPECT_TRUE(event.flag);  // read-only
  // The received object dies with the callback.
  ASSERT_TRUE(SimBrowserControl::WaitForIdle(cefsim_test::kWaitMs));
  // The reference keeps the object in memory but not usable: the pointer is still set while
  // IsValid() is false. Code that needs the content later has to copy it inside the callback.
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->IsValid());
  kept = nullptr;
}

TEST_F(BrowserMessageTest, EndedRenderProcessIsReportedAndReplaced) {
  const int id = CreateBrowser("http://crash.test/");
  ASSERT_TRUE(WaitForLoads(id, 1));
  EXPECT_EQ(1, SimBrowserControl::RenderProcessStarts(id));
  // The page has finished loading here, so the crash ends no load. The wait further down can
  // therefore expect two loads in all: the first one and the reload.
  ASSERT_TRUE(SimBrowserControl::EndRenderProcess(id, TS_PROCESS_CRASHED));
  ASSERT_TRUE(client_->WaitForCount("OnRenderProcessTerminated", 1));
  const Event event = client_->EventsNamed("OnRenderProcessTerminated")[0];
  EXPECT_EQ(Thread::kUI, event.thread);
  EXPECT_EQ(TS_PROCESS_CRASHED, event.code);
  // No renderer: page actions fail until the next navigation starts one.
  EXPECT_FALSE(SimBrowserControl::WriteConsole(id, "lost", "x.js", 1));

  CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(id);
  // Loading the same URL again is a full navigation, and that is what starts the replacement
  // process.
  browser->GetMainFrame()->LoadURL(browser->GetMainFrame()->GetURL());
  ASSERT_TRUE(WaitForLoads(id, 2));
  EXPECT_EQ(2, SimBrowserControl::RenderProcessStarts(id));
  browser->SendProcessMessage(PID_RENDERER, CefProcessMessage::Create("Again"));
  // No message was sent to the first process, so exactly one is expected, and it shows that the
  // new process receives.
  ASSERT_TRUE(WaitUntil([&]() { return SimBrowserControl::RendererReceivedMessages(id).size() == 1; }));
  std::lock_guard<std::mutex> lock(Log().mutex);
  EXPECT_EQ(2, Log().browsers_created);  // a fresh sub-process instance
}

// CEF reports only abnormal ends of the render process, and clears the
// loading state first.
TEST_F(BrowserMessageTest, RenderProcessEndIsReportedOnlyWhenAbnormal) {
  // A negative status takes the ExitRenderProcess path and expects no termination report; the
  // others go through EndRenderProcess and must come back as the event's code.
  struct Case {
    const char* name;
    int status;  // -1: a normal exit
  };
  const Case cases[] = {{"abnormal", TS_ABNORMAL_TERMINATION},
                        {"killed", TS_PROCESS_WAS_KILLED},
                        {"crashed", TS_PROCESS_CRASHED},
                        {"normal exit", -1}};
  // The page has one image, and HoldImages keeps that request pending, so the load stays open
  // until the render process ends.
  SimPage held;
  held.sub_resources.push_back({"http://loading.test/slow.png", RT_IMAGE});
  SimPageModel::Set("http://loading.test/", held);
  std::shared_ptr<cefsim_test::HeldImages> paused = cefsim_test::HoldImages(client_.get());
  const int id = CreateBrowser("");
  ASSERT_NE(0, id);
  CefRefPtr<CefBrowser> browser = SimBrowserControl::GetBrowser(id);
  int loads = 0;
  // Held images are not released between cases, so the count keeps growing: 1, 2, 3, 4 over the
  // four cases.
  size_t asked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Still loading: its image never arrives.
    browser->GetMainFrame()->LoadURL("http://loading.test/");
    ++asked;
    // Once the image has been asked for, the page is known to be in the middle of its load. Ending
    // the process sooner could test a navigation that has not got that far.
    ASSERT_TRUE(WaitUntil([&] { return paused->Count() == asked; }));
    ASSERT_TRUE(browser->IsLoading());
    // Cleared after the load is under way, so its opening events drop out and what remains comes
    // from the end of the process.
    client_->Clear();
    if (c.status < 0) {
      ASSERT_TRUE(SimBrowserControl::ExitRenderProcess(id));
    } else {
      ASSERT_TRUE(SimBrowserControl::EndRenderProcess(
          id, static_cast<cef_termination_status_t>(c.status)));
    }
    // The end of the process stops the open load, and this counts as a load stop for normal and
    // abnormal ends alike.
    ASSERT_TRUE(WaitForLoads(id, ++loads));
    ASSERT_TRUE(SimBrowserControl::WaitForIdle(cefsim_test::kWaitMs));
    // The comparison is exact and ordered: the loading state first, then the report if there is
    // one. OnLoadEnd and OnLoadError are in the filter to show that neither arrives for the
    // interrupted load.
    std::vector<std::string> expected = {"OnLoadingStateChange"};
    if (c.status >= 0)
      expected.push_back("OnRenderProcessTerminated");
    EXPECT_EQ(expected, client_->Names({"OnLoadingStateChange", "OnRenderProcessTerminated",
                                        "OnLoadEnd", "OnLoadError"}));
    if (c.status >= 0) {
      EXPECT_EQ(c.status, client_->EventsNamed("OnRenderProcessTerminated")[0].code);
    }
    EXPECT_FALSE(browser->IsLoading());
  }
  // Lets go of the image requests still held from all four cases before the fixture tears down.
  paused->Release();
}

}  // namespace
