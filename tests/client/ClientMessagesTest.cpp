// Process messages against cefsim: the renderer's commands reach the view's
// slots, page events are broadcast, a renderer that ends is reloaded, and the
// page's queries travel through the router to processHovQueryRequest and back.
#include "ClientFixture.h"

#include "view/ViewFixture.h"

#include "HovCefViewJsMsgHandler.h"
#include "LoggerCapture.h"

#include "FakeBrowser.h"

#include "testing/SimBrowserControl.h"
#include "testing/SimQueryControl.h"

#include "include/cef_process_message.h"

#include <set>
#include <thread>

using namespace hovtest;
using cefsim::SimBrowserControl;
using cefsim::SimQueryControl;
using cefsim::SimValue;

namespace {

class ClientMessagesTest : public ViewTest {
protected:
    RecordingView* view = nullptr;
    int browserId = 0;

    void startMain(const QString& url = "http://main.test/")
    {
        view = addView(url);
        ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
        browserId = mainBrowser()->GetIdentifier();
        ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(browserId, 1, 10000));
    }

    // Answers every query the view was given (each must have been emptied by
    // now) and lets the runtime settle, so that an answer that still got
    // through would have reached the page.
    void answerEmptiedQueriesLate()
    {
        for (const HovQueryRequest& request : view->queries()) {
            EXPECT_TRUE(request.request().isEmpty());
            request.responseSuccess("late");
        }
        ASSERT_TRUE(SimBrowserControl::WaitForIdle(10000));
    }
};

// What the page hears of a query cancelled on the host's side: one failure,
// with -1 and the router's text.
void expectCancelledInPage(const std::shared_ptr<cefsim::SimQueryHandle>& query)
{
    ASSERT_TRUE(query->WaitForAnswers(1));
    EXPECT_FALSE(query->answers()[0].success);
    EXPECT_EQ(query->answers()[0].error_code, -1);
    EXPECT_EQ(query->answers()[0].error_message, "The query has been canceled");
}

struct CommandCase {
    const char* label;
    std::string command;
    std::vector<SimValue> values;
    std::string slot;         // empty: nothing is invoked
    QVariantList arguments;
};

TEST_F(ClientMessagesTest, RendererCommandsReachTheirSlotsWithConvertedValues)
{
    LoggerCapture log;
    const std::set<std::string> kCommandSlots = {"onLaunchUrl",        "onLaunchInternalUrl",
                                                 "onStartVoiceChat",   "onRecordStatsActionCount",
                                                 "onRecordStatsActionIntString", "onCloseCurrentWindow",
                                                 "onReconnect"};
    startMain();
    const std::vector<CommandCase> cases = {
        {"launch", "LaunchUrl", {SimValue::String("http://a.test/\xC3\xA9")}, "onLaunchUrl", {QString("http://a.test/\u00e9")}},
        {"launch empty", "LaunchUrl", {SimValue::String("")}, "onLaunchUrl", {QString()}},
        {"launch three", "LaunchUrl", {SimValue::String("x"), SimValue::String("y")}, "", {}},
        {"external", "LaunchExternalUrl", {SimValue::String("http://b.test/")}, "onLaunchInternalUrl", {QString("http://b.test/")}},
        {"external empty", "LaunchExternalUrl", {SimValue::String("")}, "", {}},
        {"external three", "LaunchExternalUrl", {SimValue::String("x"), SimValue::String("")}, "", {}},
        {"voice extra", "StartVoiceChat", {SimValue::Int(1), SimValue::String("z")}, "onStartVoiceChat", {}},
        {"count", "RecordStatsActionCount", {SimValue::String("c"), SimValue::String("a"), SimValue::Int(-1)},
         "onRecordStatsActionCount", {QString("c"), QString("a"), 4294967295u}},
        {"count short", "RecordStatsActionCount", {SimValue::String("c"), SimValue::String("a")}, "", {}},
        {"int string", "RecordStatsActionIntString",
         {SimValue::String("c"), SimValue::String("a"), SimValue::Int(3), SimValue::Int(-1), SimValue::String("s")},
         "onRecordStatsActionIntString", {QString("c"), QString("a"), 3u, -1, QString("s")}},
        {"int string long", "RecordStatsActionIntString",
         {SimValue::String("c"), SimValue::String("a"), SimValue::Int(3), SimValue::Int(-1), SimValue::String("s"),
          SimValue::String("t")},
         "", {}},
        {"close", "CloseCurrentWindow", {}, "onCloseCurrentWindow", {}},
        {"reconnect", "Reconnect", {}, "onReconnect", {}},
        {"letter case", "reconnect", {}, "", {}},
        {"unknown", "Teleport", {}, "", {}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.label);
        view->clearCalls();
        log.clear();
        ASSERT_TRUE(SimQueryControl::SendCommand(browserId, c.command, c.values));
        // A marker command behind it: once it arrived, the case's call would have.
        ASSERT_TRUE(SimQueryControl::SendCommand(browserId, "Reconnect", {}));
        ASSERT_TRUE(view->waitFor("onReconnect", c.slot == "onReconnect" ? 2 : 1));
        // Only the command slots count: the page's own address and title
        // changes may still be queued behind the start page's load.
        std::vector<HookCall> caseCalls;
        for (const HookCall& call : view->calls())
            if (kCommandSlots.count(call.name))
                caseCalls.push_back(call);
        caseCalls.pop_back();  // the marker
        if (c.slot.empty()) {
            EXPECT_TRUE(caseCalls.empty()) << caseCalls.front().name;
        } else {
            ASSERT_EQ(caseCalls.size(), 1u);
            EXPECT_EQ(caseCalls[0].name, c.slot);
            EXPECT_EQ(caseCalls[0].args, c.arguments);
            EXPECT_TRUE(caseCalls[0].onGuiThread);
        }
        // Only an empty URL of exactly two elements is reported, at level 3.
        int emptyUrlLines = 0;
        for (const LogLine& line : log.lines())
            if (line.module == L"HovCefViewHandler" && line.text == L"launch_internal_error_url_empty") {
                EXPECT_EQ(line.level, 3);
                ++emptyUrlLines;
            }
        EXPECT_EQ(emptyUrlLines, std::string(c.label) == "external empty" ? 1 : 0);
    }
}

TEST_F(ClientMessagesTest, MessagesOfOtherNamesAndEmptyCommandsInvokeNothing)
{
    startMain();
    CefRefPtr<CefProcessMessage> other = CefProcessMessage::Create("SomethingElse");
    other->GetArgumentList()->SetString(0, "Reconnect");
    ASSERT_TRUE(SimBrowserControl::SendProcessMessage(browserId, other));
    ASSERT_TRUE(SimBrowserControl::SendProcessMessage(browserId, CefProcessMessage::Create("NotifyRequestMessage")));
    ASSERT_TRUE(SimQueryControl::SendCommand(browserId, "StartVoiceChat", {}));
    ASSERT_TRUE(view->waitFor("onStartVoiceChat"));
    EXPECT_EQ(view->count("onReconnect"), 0);
}

TEST_F(ClientMessagesTest, BroadcastWithoutMainBrowserSendsNothing)
{
    CefRefPtr<HovCefViewHandler> client = new HovCefViewHandler(nullptr);
    EXPECT_FALSE(client->BroadcastProcessMessage(CefProcessMessage::Create("TriggerEventMessage")));
    EXPECT_FALSE(client->BroadcastProcessMessage(nullptr));
}

TEST_F(ClientMessagesTest, BroadcastReachesTheMainBrowserButNotANamelessPopup)
{
    startMain();
    RecordingView* second = addView("http://second.test/");
    (void)second;
    CefRefPtr<HovCefViewHandler> client = sharedClient();
    ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 2; }));
    int secondId = 0;
    for (const auto& b : SimBrowserControl::LiveBrowsers())
        if (b->GetIdentifier() != browserId)
            secondId = b->GetIdentifier();
    ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(secondId, 1, 10000));

    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("TriggerEventMessage");
    message->GetArgumentList()->SetString(0, "onThemeChanged");
    EXPECT_TRUE(client->BroadcastProcessMessage(message));
    ASSERT_TRUE(SimQueryControl::WaitForEvents(browserId, 1));
    EXPECT_EQ(SimQueryControl::Events(browserId)[0].name, "onThemeChanged");
    ASSERT_TRUE(SimBrowserControl::WaitForIdle(10000));
    EXPECT_TRUE(SimQueryControl::Events(secondId).empty());
}

// Driven by direct calls on CEF's UI thread with browsers of fixed
// identifiers: the main browser is sent to first, then the popups that receive
// broadcasts in ascending identifier, whatever order they were filed in.
TEST_F(ClientMessagesTest, BroadcastGoesToTheMainBrowserFirstThenListeningPopupsByIdentifier)
{
    startMain();  // CEF's threads
    clienttest::FakeBrowser::SendLog sends;
    CefRefPtr<clienttest::FakeBrowser> main = new clienttest::FakeBrowser(50, &sends);
    CefRefPtr<clienttest::FakeBrowser> deaf = new clienttest::FakeBrowser(10, &sends);
    CefRefPtr<clienttest::FakeBrowser> later = new clienttest::FakeBrowser(30, &sends);
    CefRefPtr<clienttest::FakeBrowser> earlier = new clienttest::FakeBrowser(20, &sends);
    // Detached: the first browser is the main one, the others popups of the
    // one host window the fakes report (none).
    CefRefPtr<HovCefViewHandler> client = new HovCefViewHandler(nullptr);
    LoggerCapture log;
    ASSERT_TRUE(clienttest::runOnUi([&] {
        client->OnAfterCreated(main.get());
        client->OnAfterCreated(deaf.get());
    }));
    // The unannounced popup: its window at level 1, then the missing name at 3.
    std::vector<std::pair<int, std::wstring>> lines;
    for (const LogLine& line : log.lines())
        if (line.module == L"HovCefViewHandler")
            lines.emplace_back(line.level, line.text.substr(0, 30));
    EXPECT_EQ(lines, (std::vector<std::pair<int, std::wstring>>{{1, L"OnAfterCreated: create pop win"},
                                                                 {3, L"name_not_found_after_create"}}));
    ASSERT_TRUE(client->RegisterPendingPopup(nullptr, "listening", true, false, false));
    ASSERT_TRUE(clienttest::runOnUi([&] {
        client->OnAfterCreated(later.get());
        client->OnAfterCreated(earlier.get());
    }));
    ASSERT_EQ(client->GetMainBrowserId(), 50);

    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("TriggerEventMessage");
    message->GetArgumentList()->SetString(0, "onThemeChanged");
    EXPECT_TRUE(client->BroadcastProcessMessage(message));
    EXPECT_EQ(sends.ids, (std::vector<int>{50, 20, 30}));

    // Detached, the client takes no message at all.
    CefRefPtr<CefProcessMessage> command = CefProcessMessage::Create("NotifyRequestMessage");
    command->GetArgumentList()->SetString(0, "Reconnect");
    bool taken = true;
    bool routerKept = true;
    ASSERT_TRUE(clienttest::runOnUi([&] {
        taken = client->OnProcessMessageReceived(main.get(), PID_RENDERER, command);
        for (const auto& b : {main, deaf, later, earlier})
            client->OnBeforeClose(b.get());
        // The router goes when the client's count of live browsers is back at 0.
        routerKept = client->HasMessageRouter();
    }));
    EXPECT_FALSE(taken);
    EXPECT_FALSE(routerKept);
    client->WaitForAllBrowsersClosed();
    EXPECT_EQ(log.count(L"HovCefViewHandler", L"name_not_found_after_create"), 1);
    int closes = 0;
    for (const LogLine& line : log.lines())
        if (line.module == L"HovCefViewHandler" && line.text == L"on_before_close") {
            EXPECT_EQ(line.level, 1);
            ++closes;
        }
    EXPECT_EQ(closes, 4);
    EXPECT_FALSE(client->BroadcastProcessMessage(message));
}

// A popup's renderer ends: that popup's main frame reloads its address and the
// main browser is left alone; with no router (no live browser) nothing happens.
TEST_F(ClientMessagesTest, EndedPopupRendererReloadsThatPopupOnly)
{
    startMain();
    CefRefPtr<clienttest::FakeBrowser> main = new clienttest::FakeBrowser(50, nullptr, "http://main.test/");
    CefRefPtr<clienttest::FakeBrowser> popup = new clienttest::FakeBrowser(60, nullptr, "http://popup.test/page");
    CefRefPtr<HovCefViewHandler> client = new HovCefViewHandler(nullptr);
    ASSERT_TRUE(clienttest::runOnUi([&] {
        client->OnAfterCreated(main.get());
        client->OnAfterCreated(popup.get());
        client->OnRenderProcessTerminated(popup.get(), TS_PROCESS_CRASHED);
        client->OnBeforeClose(popup.get());
        client->OnBeforeClose(main.get());
        client->OnRenderProcessTerminated(main.get(), TS_PROCESS_CRASHED);
    }));
    EXPECT_EQ(popup->mainFrame()->loads(), std::vector<std::string>{"http://popup.test/page"});
    EXPECT_TRUE(main->mainFrame()->loads().empty());
}

TEST_F(ClientMessagesTest, EndedRendererIsReloadedAndItsQueriesCancelled)
{
    startMain();
    auto query = SimQueryControl::Call(browserId, "pending", false);
    ASSERT_TRUE(view->waitFor("processHovQueryRequest"));
    const int starts = SimBrowserControl::RenderProcessStarts(browserId);
    ASSERT_TRUE(SimBrowserControl::EndRenderProcess(browserId));
    ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(browserId, 2, 10000));
    EXPECT_EQ(SimBrowserControl::RenderProcessStarts(browserId), starts + 1);
    EXPECT_EQ(mainBrowser()->GetMainFrame()->GetURL().ToString(), "http://main.test/");
    // The cancelled query's request is empty and answers nothing.
    ASSERT_NO_FATAL_FAILURE(answerEmptiedQueriesLate());
    EXPECT_TRUE(query->answers().empty());
}

// --- Queries end to end ---------------------------------------------------

TEST_F(ClientMessagesTest, QueriesAnsweredWithSuccessAndFailureReachThePage)
{
    startMain();
    auto ok = SimQueryControl::Call(browserId, "ask-ok", false);
    auto bad = SimQueryControl::Call(browserId, "ask-bad", false);
    ASSERT_TRUE(view->waitFor("processHovQueryRequest", 2));
    std::vector<HovQueryRequest> queries = view->queries();
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0].request(), QString("ask-ok"));
    // Answered in reverse order; the failure from another thread.
    std::thread([&] { queries[1].responseFailure(42, QString::fromUtf8("no \xC3\xA9")); }).join();
    queries[0].responseSuccess("");
    ASSERT_TRUE(ok->WaitForAnswers(1));
    ASSERT_TRUE(bad->WaitForAnswers(1));
    EXPECT_TRUE(ok->answers()[0].success);
    EXPECT_EQ(ok->answers()[0].response, "");
    EXPECT_FALSE(bad->answers()[0].success);
    EXPECT_EQ(bad->answers()[0].error_code, 42);
    EXPECT_EQ(bad->answers()[0].error_message, "no \xC3\xA9");
}

TEST_F(ClientMessagesTest, PersistentQueryIsEndedByItsFirstAnswer)
{
    startMain();
    auto query = SimQueryControl::Call(browserId, "subscribe", true);
    ASSERT_TRUE(view->waitFor("processHovQueryRequest"));
    HovQueryRequest request = view->queries().at(0);
    request.responseSuccess("one");
    request.responseSuccess("two");
    ASSERT_TRUE(query->WaitForAnswers(1));
    ASSERT_TRUE(SimBrowserControl::WaitForIdle(10000));
    EXPECT_EQ(query->answers().size(), 1u);
    EXPECT_TRUE(request.request().isEmpty());
}

TEST_F(ClientMessagesTest, PageCancelAndNavigationEndQueriesWithoutCallbacks)
{
    startMain();
    auto cancelled = SimQueryControl::Call(browserId, "c", false);
    ASSERT_TRUE(view->waitFor("processHovQueryRequest"));
    EXPECT_TRUE(SimQueryControl::Cancel(cancelled));
    auto navigated = SimQueryControl::Call(browserId, "n", false);
    ASSERT_TRUE(view->waitFor("processHovQueryRequest", 2));
    view->navigateToUrl("http://elsewhere.test/");
    ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(browserId, 2, 10000));
    ASSERT_NO_FATAL_FAILURE(answerEmptiedQueriesLate());
    EXPECT_TRUE(cancelled->answers().empty());
    EXPECT_TRUE(navigated->answers().empty());
}

// The one cancel that the page hears of: the handler's removal from the router
// fails each of its pending queries with -1, and the query is cancelled on the
// host's side too.
TEST_F(ClientMessagesTest, RemovingTheHandlerFromTheRouterFailsPendingQueriesInThePage)
{
    startMain();
    auto first = SimQueryControl::Call(browserId, "first", false);
    auto persistent = SimQueryControl::Call(browserId, "second", true);
    ASSERT_TRUE(view->waitFor("processHovQueryRequest", 2));
    CefRefPtr<HovCefViewHandler> client = sharedClient();
    bool removed = false;
    ASSERT_TRUE(clienttest::runOnUi([&] {
        removed = client->GetMessageRouter()->RemoveHandler(client->GetJsMsgHandler());
    }));
    EXPECT_TRUE(removed);
    for (const auto& query : {first, persistent})
        ASSERT_NO_FATAL_FAILURE(expectCancelledInPage(query));
    ASSERT_NO_FATAL_FAILURE(answerEmptiedQueriesLate());
    EXPECT_EQ(first->answers().size(), 1u);
    EXPECT_EQ(persistent->answers().size(), 1u);
}

TEST_F(ClientMessagesTest, QueryWhileTheBoundViewIsGoneIsRefusedInThePage)
{
    startMain();
    RecordingView* second = addView("http://second.test/");
    CefRefPtr<HovCefViewHandler> client = sharedClient();
    ASSERT_TRUE(waitUntil([&] { return cefsim::SimBrowserControl::AnnouncedBrowserCount() == 2; }));
    int secondId = 0;
    for (const auto& b : SimBrowserControl::LiveBrowsers())
        if (b->GetIdentifier() != browserId)
            secondId = b->GetIdentifier();
    ASSERT_TRUE(SimBrowserControl::WaitForLoadsEnded(secondId, 1, 10000));
    delete view;  // the bound view; the second keeps the runtime's count up
    view = nullptr;
    auto query = SimQueryControl::Call(secondId, "anyone?", false);
    ASSERT_NO_FATAL_FAILURE(expectCancelledInPage(query));
    EXPECT_EQ(second->count("processHovQueryRequest"), 0);
}

} // namespace
