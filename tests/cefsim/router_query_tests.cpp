// The message router end to end: the page's query function, the browser-side
// handlers, answers, persistent queries and every way a query is cancelled.
#include <thread>

#include "router_fixture.h"

using namespace router_test;
using cefsim::SimQueryControl;

namespace {

const char kCanceledText[] = "The query has been canceled";

class RouterTest : public RouterFixture {
 protected:
  // Starts a query the handler keeps (unanswered) and returns the page's handle.
  std::shared_ptr<cefsim::SimQueryHandle> KeptQuery(bool persistent = false) {
    // Taken before the call, so the wait below is for one query more than the handler has already
    // recorded: with one earlier query it waits for two.
    const size_t asked = handler_.queries.size();
    auto query = SimQueryControl::Call(id_, "keep", persistent);
    EXPECT_TRUE(query->WaitForCall());
    EXPECT_EQ("", query->exception());
    // The page's call returning does not mean the handler has been asked, as the query still has
    // to cross to the browser side. Callers index handler_.queries right after this helper, so it
    // waits for the record too.
    EXPECT_TRUE(handler_.WaitForQueries(asked + 1));
    return query;
  }
};

// Each config empties one name and leaves the other at its default, so a refusal comes from that
// name alone. Both sides of the router have to refuse both configs.
TEST(RouterConfig, DefaultsAndEmptyNamesRefused) {
  CefMessageRouterConfig config;
  EXPECT_EQ("cefQuery", config.js_query_function.ToString());
  EXPECT_EQ("cefQueryCancel", config.js_cancel_function.ToString());
  CefMessageRouterConfig no_query;
  no_query.js_query_function = "";
  CefMessageRouterConfig no_cancel;
  no_cancel.js_cancel_function = "";
  EXPECT_FALSE(CefMessageRouterBrowserSide::Create(no_query));
  EXPECT_FALSE(CefMessageRouterBrowserSide::Create(no_cancel));
  EXPECT_FALSE(CefMessageRouterRendererSide::Create(no_query));
  EXPECT_FALSE(CefMessageRouterRendererSide::Create(no_cancel));
}

TEST_F(RouterTest, AnswerInsideOnQueryReachesThePageOnce) {
  handler_.answer_inline = [](CefRefPtr<CefMessageRouterBrowserSide::Callback> cb) { cb->Success("pong"); };
  auto query = SimQueryControl::Call(id_, "ping", false);
  ASSERT_TRUE(query->WaitForAnswers(1));
  EXPECT_GE(query->request_id(), 1);

  ASSERT_EQ(1u, handler_.queries.size());
  const auto& asked = handler_.queries[0];
  EXPECT_TRUE(asked.on_ui);
  EXPECT_GE(asked.query_id, 1);
  EXPECT_EQ("ping", asked.request);
  EXPECT_FALSE(asked.persistent);
  EXPECT_TRUE(asked.main_frame);

  // WaitForAnswers(1) returns at the first answer. Going idle gives a second, unwanted one time to
  // show up in the list checked next.
  ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(kTimeoutMs));
  auto answers = query->answers();
  ASSERT_EQ(1u, answers.size());
  EXPECT_TRUE(answers[0].success);
  EXPECT_EQ("pong", answers[0].response);
  EXPECT_EQ(0, UiPendingCount());
  EXPECT_EQ(0, SimQueryControl::PendingCount(id_));
  EXPECT_TRUE(handler_.canceled.empty());
}

TEST_F(RouterTest, NonPersistentQueryTakesOnlyItsFirstAnswer) {
  auto query = KeptQuery();
  EXPECT_EQ(1, UiPendingCount(browser_, &handler_));
  EXPECT_EQ(1, SimQueryControl::PendingCount(id_));
  CefRefPtr<CefMessageRouterBrowserSide::Callback> cb = handler_.CallbackFor(handler_.queries[0].query_id);
  ASSERT_TRUE(cb);
  // The first answer ends the query, so the two that follow through the same callback are dropped.
  // The codes tell them apart: the page must see 7, not 8, and no success.
  cb->Failure(7, "nope");
  cb->Success("late");
  cb->Failure(8, "later");
  ASSERT_TRUE(query->WaitForAnswers(1));
  ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(kTimeoutMs));
  auto answers = query->answers();
  ASSERT_EQ(1u, answers.size());
  EXPECT_FALSE(answers[0].success);
  EXPECT_EQ(7, answers[0].error_code);
  EXPECT_EQ("nope", answers[0].error_message);
  EXPECT_EQ(0, UiPendingCount());
  EXPECT_EQ(0, SimQueryControl::PendingCount(id_));
}

TEST_F(RouterTest, PersistentQueryAnsweredFromAnotherThread) {
  auto query = KeptQuery(true);
  EXPECT_TRUE(handler_.queries[0].persistent);
  CefRefPtr<CefMessageRouterBrowserSide::Callback> cb = handler_.CallbackFor(handler_.queries[0].query_id);
  ASSERT_TRUE(cb);
  // The lambda copies cb and so holds its own reference while the thread runs. A failing ASSERT in
  // it leaves the lambda, not the test; the answers would then be missing and the wait for three
  // below would fail.
  std::thread worker([cb] {
    ASSERT_FALSE(CefCurrentlyOn(TID_UI));
    cb->Success("1");
    cb->Success("2");
    cb->Success("3");
  });
  worker.join();
  ASSERT_TRUE(query->WaitForAnswers(3));
  EXPECT_EQ(1, UiPendingCount()) << "a persistent query stays pending after successes";
  EXPECT_EQ(1, SimQueryControl::PendingCount(id_));

  // A failure ends even a persistent query, which three successes did not: the list stands at 3 +
  // 1 = 4, and the success sent after it must not make it 5.
  std::thread([cb] { cb->Failure(3, "end"); }).join();
  ASSERT_TRUE(query->WaitForAnswers(4));
  cb->Success("after the end");
  ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(kTimeoutMs));

  auto answers = query->answers();
  ASSERT_EQ(4u, answers.size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(answers[i].success);
    EXPECT_EQ(std::to_string(i + 1), answers[i].response);
  }
  EXPECT_FALSE(answers[3].success);
  EXPECT_EQ(3, answers[3].error_code);
  EXPECT_EQ(0, UiPendingCount());
  EXPECT_EQ(0, SimQueryControl::PendingCount(id_));
}

TEST_F(RouterTest, QueryNoHandlerTakesFailsInThePage) {
  // The handler is asked but declines, while the second query below finds no handler at all. The
  // page cannot tell the two apart: each gets one failure with code -1.
  handler_.accept = false;
  auto declined = SimQueryControl::Call(id_, "anyone?", false);
  ASSERT_TRUE(declined->WaitForAnswers(1));

  // The router's handlers are added and removed on the UI thread, hence OnUi; the test body runs
  // on another thread.
  OnUi([this] { router_->RemoveHandler(&handler_); });
  auto unhandled = SimQueryControl::Call(id_, "nobody", false);
  ASSERT_TRUE(unhandled->WaitForAnswers(1));

  for (const auto& query : {declined, unhandled}) {
    auto answers = query->answers();
    ASSERT_EQ(1u, answers.size());
    EXPECT_FALSE(answers[0].success);
    EXPECT_EQ(-1, answers[0].error_code);
    EXPECT_EQ(kCanceledText, answers[0].error_message);
  }
  EXPECT_EQ(1u, handler_.queries.size()) << "a removed handler is not asked";
  EXPECT_TRUE(handler_.canceled.empty()) << "an unhandled query is never 'canceled'";
  EXPECT_EQ(0, UiPendingCount());
  EXPECT_EQ(0, SimQueryControl::PendingCount(id_));
}

TEST_F(RouterTest, HandlersAreAskedInAddressOrder) {
  // Two handlers at known addresses; the later one is added with first=true.
  RecordingHandler pair[2];
  std::vector<RecordingHandler*> order;
  // pair[0] declines, so the query goes on to pair[1], which keeps it. That is why the pending
  // counts below are 0 for pair[0] and 1 for pair[1].
  pair[0].accept = false;
  pair[0].ask_order = &order;
  pair[1].ask_order = &order;
  OnUi([&] {
    router_->RemoveHandler(&handler_);
    // Array elements lie at ascending addresses, so pair[0] sorts ahead of pair[1] although it is
    // added second.
    EXPECT_TRUE(router_->AddHandler(&pair[1], false));
    EXPECT_TRUE(router_->AddHandler(&pair[0], true));
    EXPECT_FALSE(router_->AddHandler(&pair[0], false)) << "already present";
  });
  auto query = SimQueryControl::Call(id_, "who", false);
  ASSERT_TRUE(pair[1].WaitForQueries(1));
  ASSERT_EQ(2u, order.size());
  EXPECT_EQ(&pair[0], order[0]);
  EXPECT_EQ(&pair[1], order[1]);
  EXPECT_EQ(1, UiPendingCount(nullptr, &pair[1]));
  EXPECT_EQ(0, UiPendingCount(nullptr, &pair[0]));
  // The router holds plain pointers to these locals, so both have to go before the function
  // returns. Removing pair[1] also ends the query it still holds; removing it a second time finds
  // nothing and returns false.
  OnUi([&] {
    EXPECT_TRUE(router_->RemoveHandler(&pair[0]));
    EXPECT_TRUE(router_->RemoveHandler(&pair[1]));
    EXPECT_FALSE(router_->RemoveHandler(&pair[1]));
  });
  pair[1].ReleaseCallbacks();
}

TEST_F(RouterTest, ConfiguredNamesAndMessageLayouts) {
  // Only the configured functions exist in the page.
  auto wrong = SimQueryControl::Call(id_, "x", false, -1, "cefQuery");
  // Calling a name missing from the page throws there, so this call ends with an exception and
  // sends no query: the first one the handler records is the raw message below.
  ASSERT_TRUE(wrong->WaitForCall());
  EXPECT_NE("", wrong->exception());

  // A query message as the renderer lays it out: the browser side decodes it
  // and echoes the page's context and request ids in its answer.
  handler_.answer_inline = [](CefRefPtr<CefMessageRouterBrowserSide::Callback> cb) { cb->Success("raw-ok"); };
  const int64 frame_id = browser_->GetMainFrame()->GetIdentifier();
  CefRefPtr<CefProcessMessage> raw = CefProcessMessage::Create("HovClientQueryMsg");
  CefRefPtr<CefListValue> args = raw->GetArgumentList();
  // A list value holds 32-bit integers, so the 64-bit frame id travels as a low and a high half.
  // Slot 2 says main frame, 3 and 4 carry the context id 9 and the request id 42, 5 the request
  // text and 6 the persistent flag.
  args->SetInt(0, CefInt64GetLow(frame_id));
  args->SetInt(1, CefInt64GetHigh(frame_id));
  args->SetBool(2, true);
  args->SetInt(3, 9);
  args->SetInt(4, 42);
  args->SetString(5, "raw");
  args->SetBool(6, false);
  ASSERT_TRUE(cefsim::SimBrowserControl::SendProcessMessage(id_, raw));
  ASSERT_TRUE(handler_.WaitForQueries(1));
  EXPECT_EQ("raw", handler_.queries[0].request);
  EXPECT_TRUE(handler_.queries[0].main_frame);

  ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(kTimeoutMs));
  bool found = false;
  for (const auto& m : cefsim::SimBrowserControl::RendererReceivedMessages(id_)) {
    CefRefPtr<CefListValue> a = m->GetArgumentList();
    // Answers come under the same message name as queries, so request id 42 in slot 1 picks out
    // this one among whatever else the renderer received.
    if (m->GetName().ToString() != "HovClientQueryMsg" || a->GetInt(1) != 42)
      continue;
    found = true;
    ASSERT_EQ(4u, a->GetSize());
    EXPECT_EQ(9, a->GetInt(0));
    EXPECT_TRUE(a->GetBool(2));
    EXPECT_EQ("raw-ok", a->GetString(3).ToString());
  }
  EXPECT_TRUE(found);
}

// A sub-frame's navigation releases only that frame's context; the renderer
// then cancels its queries, and the main frame's stay pending.
class RouterFrameTest : public RouterTest {
 protected:
  std::string StartUrl() override {
    cefsim::SimPage page;
    page.sub_frames.push_back(cefsim::SimSubFrame{"child", "http://child.test/"});
    cefsim::SimPageModel::Set("http://frames.test/", page);
    return "http://frames.test/";
  }
};

TEST_F(RouterFrameTest, SubFrameNavigationCancelsOnlyItsQueries) {
  CefRefPtr<CefFrame> child = browser_->GetFrame("child");
  ASSERT_TRUE(child);
  const int64 child_id = child->GetIdentifier();
  auto main_query = KeptQuery();
  auto child_query = SimQueryControl::Call(id_, "from the child", false, child_id);
  ASSERT_TRUE(child_query->WaitForCall());
  EXPECT_EQ("", child_query->exception());
  EXPECT_EQ(child_id, child_query->frame_id());
  ASSERT_TRUE(handler_.WaitForQueries(2));
  EXPECT_FALSE(handler_.queries[1].main_frame);
  EXPECT_EQ(2, SimQueryControl::PendingCount(id_));

  ASSERT_TRUE(cefsim::SimBrowserControl::FollowLink(id_, "http://child2.test/", child_id));
  ASSERT_TRUE(handler_.WaitForCanceled(1));
  EXPECT_EQ(handler_.queries[1].query_id, handler_.canceled[0].query_id);
  ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(kTimeoutMs));
  EXPECT_EQ(1u, handler_.canceled.size());
  EXPECT_EQ(1, UiPendingCount());
  EXPECT_EQ(1, SimQueryControl::PendingCount(id_));
  EXPECT_TRUE(child_query->answers().empty()) << "a released context gets no callback";
}

// A fragment change or pushState keeps the document and its script context:
// no OnBeforeBrowse, no context release, so nothing cancels the query.
TEST_F(RouterTest, SameDocumentNavigationsKeepQueriesPending) {
  auto query = KeptQuery();
  CefRefPtr<CefMessageRouterBrowserSide::Callback> cb =
      handler_.CallbackFor(handler_.queries[0].query_id);
  ASSERT_TRUE(cb);
  // Read before the first change, then raised by one for each wait: from 1 the three waits ask for
  // 2, 3 and 4. The event of an earlier change thus cannot satisfy a later wait.
  int changes = client_->Count("OnAddressChange");
  ASSERT_TRUE(cefsim::SimBrowserControl::ChangeFragment(id_, "section"));
  ASSERT_TRUE(client_->WaitForCount("OnAddressChange", ++changes));
  ASSERT_TRUE(cefsim::SimBrowserControl::PushState(id_, "/state/1"));
  ASSERT_TRUE(client_->WaitForCount("OnAddressChange", ++changes));
  // pushState has made the address /state/1, so this load differs from the current one by its
  // fragment alone and stays in the document.
  browser_->GetMainFrame()->LoadURL("http://example.test/state/1#again");
  ASSERT_TRUE(client_->WaitForCount("OnAddressChange", ++changes));
  EXPECT_EQ("http://example.test/state/1#again", browser_->GetMainFrame()->GetURL().ToString());
  ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(kTimeoutMs));
  EXPECT_TRUE(handler_.canceled.empty());
  EXPECT_EQ(1, SimQueryControl::PendingCount(id_));
  cb->Success("still there");
  ASSERT_TRUE(query->WaitForAnswers(1));
  EXPECT_EQ("still there", query->answers()[0].response);
}

// Every way a pending query ends without an answer.
enum class Cause { kPageCancel, kMainFrameNavigation, kClose, kRenderProcessEnd, kCancelPending, kRemoveHandler };

struct CancelCase {
  Cause cause;
  // Serves as the test's suffix as well as its printed form, so it must be unique and made of
  // letters, digits or underscores, as GoogleTest demands of parameter names.
  const char* name;
  bool page_failure;  // the page's onFailure(-1, "The query has been canceled")
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CancelCase; without it a failing case is shown as raw bytes.
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class RouterCancelTest : public RouterTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(RouterCancelTest, CancelsAndIgnoresLaterAnswers) {
  auto query = KeptQuery();
  const int64 query_id = handler_.queries[0].query_id;
  CefRefPtr<CefMessageRouterBrowserSide::Callback> cb = handler_.CallbackFor(query_id);
  ASSERT_TRUE(cb);

  switch (GetParam().cause) {
    case Cause::kPageCancel:
      EXPECT_TRUE(SimQueryControl::Cancel(query));
      EXPECT_FALSE(SimQueryControl::Cancel(query)) << "already gone";
      break;
    case Cause::kMainFrameNavigation:
      browser_->GetMainFrame()->LoadURL("http://elsewhere.test/");
      break;
    case Cause::kClose:
      parent_.reset();  // destroying the parent window ends the browser
      ASSERT_TRUE(cefsim_test::WaitUntil([this] { return client_->Count("OnBeforeClose") == 1; }));
      break;
    case Cause::kRenderProcessEnd:
      ASSERT_TRUE(cefsim::SimBrowserControl::EndRenderProcess(id_));
      break;
    case Cause::kCancelPending:
      // A null handler leaves the cancel open to the queries of all handlers in this browser. The
      // page lives on and therefore gets the failure callback.
      router_->CancelPending(browser_, nullptr);  // from a non-UI thread: re-posted
      break;
    case Cause::kRemoveHandler:
      OnUi([this] { EXPECT_TRUE(router_->RemoveHandler(&handler_)); });
      break;
  }
  ASSERT_TRUE(handler_.WaitForCanceled(1));
  EXPECT_EQ(query_id, handler_.canceled[0].query_id);
  EXPECT_TRUE(handler_.canceled[0].on_ui);

  cb->Success("after the cancel");
  ASSERT_TRUE(cefsim::SimBrowserControl::WaitForIdle(kTimeoutMs));
  EXPECT_EQ(0, SuccessMessagesSent(id_)) << "an answer after the cancel sends nothing";
  EXPECT_EQ(0, UiPendingCount());
  EXPECT_EQ(1u, handler_.canceled.size());
  EXPECT_EQ(0, cefsim::SimBrowserControl::CallsAfterClose(id_)) << "the router never touches a closed browser";

  auto answers = query->answers();
  // Two causes start in the router while the page is alive, and there onFailure runs. In the other
  // four the page asked for the cancel itself or its context is gone, so it gets no callback.
  if (GetParam().page_failure) {
    ASSERT_EQ(1u, answers.size());
    EXPECT_FALSE(answers[0].success);
    EXPECT_EQ(-1, answers[0].error_code);
    EXPECT_EQ(kCanceledText, answers[0].error_message);
  } else {
    EXPECT_TRUE(answers.empty());
  }
}

// The last argument turns each case's name into the suffix, giving for instance
// Causes/RouterCancelTest.CancelsAndIgnoresLaterAnswers/Close. A new cause needs a case in the
// switch and an entry here.
INSTANTIATE_TEST_SUITE_P(
    Causes, RouterCancelTest,
    ::testing::Values(CancelCase{Cause::kPageCancel, "PageCancel", false},
                      CancelCase{Cause::kMainFrameNavigation, "MainFrameNavigation", false},
                      CancelCase{Cause::kClose, "Close", false},
                      CancelCase{Cause::kRenderProcessEnd, "RenderProcessEnd", false},
                      CancelCase{Cause::kCancelPending, "CancelPending", true},
                      CancelCase{Cause::kRemoveHandler, "RemoveHandler", true}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

}  // namespace
