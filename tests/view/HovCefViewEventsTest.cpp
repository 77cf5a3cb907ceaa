// Page events end to end: what the main browser's page (and the popups that
// receive broadcasts) get from the view's trigger operations.
#include "ViewFixture.h"

#include "HovCefPopupView.h"
#include "LoggerCapture.h"

#include "testing/SimBrowserControl.h"
#include "testing/SimQueryControl.h"

#include <functional>

using namespace hovtest;
using cefsim::SimValue;

namespace {

// Sends events through the view's trigger operations and compares what the simulated pages
// received. Two tables describe the calls: one covers how values are mapped, the other the fixed
// name each named trigger sends. The fixture brings up one view and waits until its main browser
// has finished loading, so each test can read that browser's event record from index 0. Delivery
// is asynchronous, so every test waits for an event count before it indexes the record, and waits
// for idle before it concludes that nothing more arrived. The last test adds popups and a second
// view to check who receives a broadcast.
struct EventCase {
    const char* label;
    std::function<bool(RecordingView*)> trigger;  // false: the named trigger dropped its result
    std::string name;
    std::vector<SimValue> values;
    // How many "unknown_type" lines this case alone adds to the log. The test compares a
    // difference, so lines left by earlier cases do not count.
    int unknownTypeLines;
};

// The order of the rows matters: the test expects row i to produce event i, so each row must send
// exactly one event. The unsigned rows pin down that a uint reaches the page as a signed 32-bit
// int with the same bits: 4294967295 arrives as -1 and 2147483648 as -2147483648, while 2147483647
// is unchanged. The lowest int is written as -2147483647 - 1 because the literal 2147483648 does
// not fit an int.
const std::vector<EventCase>& eventCases()
{
    static const std::vector<EventCase> cases = {
        {"empty list", [](RecordingView* v) { return v->triggerEvent("onCustom", {}); }, "onCustom", {}, 0},
        {"bool int double string",
         [](RecordingView* v) { return v->triggerEvent("onMixed", {true, 7, 2.5, QString("x")}); }, "onMixed",
         {SimValue::Bool(true), SimValue::Int(7), SimValue::Double(2.5), SimValue::String("x")}, 0},
        {"unsupported between strings",
         [](RecordingView* v) {
             // Six values go in and six come out. The qint64, the float and the invalid QVariant
             // each become null in their own position and log one line, which gives the 3 below.
             // The float fails although the double 2.5 in the row above passes, because QVariant
             // keeps the two as different types. An empty string stays a string and does not turn
             // into null.
             return v->triggerEvent("onOdd", {QString("a"), QVariant(qint64(1) << 40), QVariant(1.5f), QVariant(),
                                              QString(""), QString::fromUtf8("\xc3\xa9")});
         },
         "onOdd",
         {SimValue::String("a"), SimValue::Null(), SimValue::Null(), SimValue::Null(), SimValue::String(""),
          SimValue::String("\xc3\xa9")},
         3},
        {"uint max wraps", [](RecordingView* v) { v->NotifyWindowSizeChanged(4294967295u); return true; },
         "onWindowSizeChanged", {SimValue::Int(-1)}, 0},
        {"uint 2^31 wraps", [](RecordingView* v) { v->triggerAppQuitEvent(2147483648u); return true; }, "onAppQuit",
         {SimValue::Int(-2147483647 - 1)}, 0},
        {"uint int max", [](RecordingView* v) { v->triggerAppLaunchedEvent(2147483647u); return true; },
         "onAppLaunched", {SimValue::Int(2147483647)}, 0},
        {"no value", [](RecordingView* v) { v->triggerRequestRecentContactCoordinatesEvent(); return true; },
         "onRequestRecentContactCoordinates", {}, 0},
    };
    return cases;
}

// One trigger that sends exactly one value under a name the caller does not choose.
struct NamedTrigger {
    std::function<void(RecordingView*)> trigger;
    std::string name;
    SimValue value;
};

// The names are compared as exact strings and cannot be derived from the method names:
// triggerMyRixInfoUpdatedEvent, for example, sends "onUserRixInfoUpdated". A row must therefore
// carry the name the page really gets.
const std::vector<NamedTrigger>& namedTriggers()
{
    // The lambdas copy this string. They live in a static vector that outlasts the local, so
    // capturing it by reference would leave them dangling after the first call.
    const QString s = "v";
    static const std::vector<NamedTrigger> triggers = {
        {[s](RecordingView* v) { v->triggerAppInstallStartEvent(s); }, "onAppInstallStart", SimValue::String("v")},
        {[](RecordingView* v) { v->triggerAppLaunchedEvent(3); }, "onAppLaunched", SimValue::Int(3)},
        {[s](RecordingView* v) { v->triggerAppManualUpdateStartEvent(s); }, "onAppManualUpdateStarted", SimValue::String("v")},
        {[](RecordingView* v) { v->triggerAppProcessCreatedEvent(4); }, "onAppProceeCreated", SimValue::Int(4)},
        {[](RecordingView* v) { v->triggerAppQuitEvent(5); }, "onAppQuit", SimValue::Int(5)},
        {[s](RecordingView* v) { v->triggerAppUninstallStartEvent(s); }, "onAppUninstallStart", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerAppUninstalledEvent(s); }, "onAppUninstalled", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerBackgroundChangedEvent(s); }, "onBackgroundChanged", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerCcuUpdatedEvent(s); }, "onCcuUpdated", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerCountryLanguageUpdatedEvent(s); }, "onCountryLanguageUpdated", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerInstalledAppsUpdatedEvent(s); }, "onInstalledAppsUpdated", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerInstalledUnitsUpdatedEvent(s); }, "onInstalledUnitsUpdated", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerMyRixInfoUpdatedEvent(s); }, "onUserRixInfoUpdated", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerMyUserAccountInfoUpdatedEvent(s); }, "onUserAccountInfoUpdated", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerMyUserStatusUpdatedEvent(s); }, "onUserStatusUpdated", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerReconnectStatusUpdated(s); }, "onReconnectStatusUpdated", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerShowPredefineAppPage(s); }, "onShowPredefineAppPage", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerShowRecentContactEvent(s); }, "onShowRecentContact", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerShowSpecificAppPage(s); }, "onShowSpecificAppPage", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerSyncStatusUpdated(s); }, "onAppSyncStatusUpdated", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerThemeChangedEvent(s); }, "onThemeChanged", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerUpdateUnreadNotifications(s); }, "onUpdateUnReadNotifications", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerUserAvatarUpdatedEvent(s); }, "onUserAvatarUpdated", SimValue::String("v")},
        {[s](RecordingView* v) { v->triggerUserInfoUpdatedEvent(s); }, "onUserInfoUpdated", SimValue::String("v")},
        {[](RecordingView* v) { v->NotifyWindowSizeChanged(6); }, "onWindowSizeChanged", SimValue::Int(6)},
    };
    return triggers;
}

class EventsTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        view = addView("http://events.test/");
        // addView can return before the browser exists, so the identifier below may be read only
        // after this wait. A failed ASSERT in SetUp also keeps the test body from running with a
        // null browser.
        ASSERT_TRUE(waitUntil([] { return mainBrowser() != nullptr; }));
        mainId = mainBrowser()->GetIdentifier();
        // Wait for the first load to end, so that the page is in place before a test triggers
        // anything.
        ASSERT_TRUE(cefsim::SimBrowserControl::WaitForLoadsEnded(mainId, 1, 10000));
    }

    RecordingView* view = nullptr;
    // Key for looking up the main browser's loads and events in the simulator; 0 until SetUp has
    // found the browser.
    int mainId = 0;
};

TEST_F(EventsTest, ValuesArriveInThePageByTheirMapping)
{
    LoggerCapture log;
    const auto& cases = eventCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        const int linesBefore = log.count(L"HovCef", L"unknown_type");
        EXPECT_TRUE(cases[i].trigger(view));
        // The record grows across the loop, so case i needs i + 1 events: the third case, at index
        // 2, waits for 3 and then reads entry 2.
        ASSERT_TRUE(cefsim::SimQueryControl::WaitForEvents(mainId, i + 1));
        const cefsim::SimPageEvent event = cefsim::SimQueryControl::Events(mainId)[i];
        EXPECT_EQ(event.name, cases[i].name);
        EXPECT_EQ(event.values, cases[i].values);
        EXPECT_EQ(log.count(L"HovCef", L"unknown_type") - linesBefore, cases[i].unknownTypeLines);
    }
    // An empty name stops before any message is built: an unsupported value is not even looked at.
    const int linesBefore = log.count(L"HovCef", L"unknown_type");
    EXPECT_FALSE(view->triggerEvent("", {QString("ignored"), QVariant(qint64(1))}));
    EXPECT_EQ(log.count(L"HovCef", L"unknown_type"), linesBefore);
    // Give a wrongly sent event time to arrive. Without this wait the size check could pass simply
    // because it ran too early.
    cefsim::SimBrowserControl::WaitForIdle(10000);
    EXPECT_EQ(cefsim::SimQueryControl::Events(mainId).size(), cases.size());
}

TEST_F(EventsTest, NamedTriggersSendTheirFixedNames)
{
    const auto& triggers = namedTriggers();
    // All triggers fire without a wait in between, so the comparison by index below also checks
    // that events arrive in the order they were triggered.
    for (const NamedTrigger& t : triggers)
        t.trigger(view);
    ASSERT_TRUE(cefsim::SimQueryControl::WaitForEvents(mainId, triggers.size()));
    const std::vector<cefsim::SimPageEvent> events = cefsim::SimQueryControl::Events(mainId);
    for (size_t i = 0; i < triggers.size(); ++i) {
        SCOPED_TRACE(triggers[i].name);
        EXPECT_EQ(events[i].name, triggers[i].name);
        // Fatal on purpose: values[0] on the next line must not be read from an empty list.
        ASSERT_EQ(events[i].values.size(), 1u);
        EXPECT_EQ(events[i].values[0], triggers[i].value);
    }
}

TEST_F(EventsTest, BroadcastReachesOnlyPopupsThatReceiveItFromEitherView)
{
    // Apart from name and URL, the two popups differ just in the second argument, true here and
    // false for the other, and that decides who gets the broadcast.
    auto* listening = new HovCefPopupView("listening", true, false, false, "http://listen.test/", view, top);
    auto* deaf = new HovCefPopupView("deaf", false, false, false, "http://deaf.test/", view, top);
    RecordingView* second = addView("http://second.test/");
    CefRefPtr<HovCefViewHandler> client = sharedClient();
    ASSERT_TRUE(waitUntil([&] { return client->GetPopupBrowser("listening") && client->GetPopupBrowser("deaf"); }));
    const int listeningId = client->GetPopupBrowser("listening")->GetIdentifier();
    const int deafId = client->GetPopupBrowser("deaf")->GetIdentifier();
    ASSERT_TRUE(cefsim::SimBrowserControl::WaitForLoadsEnded(listeningId, 1, 10000));
    ASSERT_TRUE(cefsim::SimBrowserControl::WaitForLoadsEnded(deafId, 1, 10000));

    second->triggerThemeChangedEvent("dark");  // the second view reaches the same main browser
    ASSERT_TRUE(cefsim::SimQueryControl::WaitForEvents(mainId, 1));
    ASSERT_TRUE(cefsim::SimQueryControl::WaitForEvents(listeningId, 1));
    // The deaf popup's empty record means something only once all pending work is done; the two
    // waits above cover just the browsers that do receive the event.
    cefsim::SimBrowserControl::WaitForIdle(10000);
    EXPECT_EQ(cefsim::SimQueryControl::Events(mainId)[0].name, "onThemeChanged");
    EXPECT_EQ(cefsim::SimQueryControl::Events(listeningId)[0].name, "onThemeChanged");
    EXPECT_TRUE(cefsim::SimQueryControl::Events(deafId).empty());
    // The extra view and the popups go in reverse order of creation, while the fixture's view,
    // which the popups were given, still exists.
    delete second;
    delete deaf;
    delete listening;
}

} // namespace
