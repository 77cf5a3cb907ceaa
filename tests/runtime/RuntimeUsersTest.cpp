// The runtime host's users, its one start, its one shutdown and the
// "CefHandlerReset" signal, with real host windows under Xvfb.
#include "RuntimeTestSupport.h"

#include "CefManager.h"
#include "HovCefViewHandler.h"

#include "LoggerCapture.h"
#include "SignalManager2.h"
#include "SimBrowserControl.h"
#include "SimRuntimeControl.h"
#include "SimSchemeControl.h"
#include "support/HostApp.h"
#include "support/RecordingView.h"

#include <QMetaMethod>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every test gets a log capture and a listener on the reset signal. Each firing stores a snapshot
// in resets, so a test can check what had already happened at that moment, not just the state
// afterwards.
class RuntimeUsersTest : public ::testing::Test {
protected:
    // The program-data folder comes first because it has to be set before the host application is
    // made.
    void SetUp() override
    {
        hovruntimetest::useFreshProgramData();
        hovtest::app();
        hovtest::registerHostMetaTypes();
        signal = SingletonT<Framework::SignalManager2>::getInstance()->createSignal("CefHandlerReset");
        // Runs while the signal is being fired, so the three values show the manager's state as
        // any other listener would find it.
        slot = signal->connect([this] {
            resets.push_back(Reset{cefsim::SimRuntimeControl::ShutdownCount(),
                                   static_cast<bool>(CefManager::GetInstance()->GetHandler()),
                                   log.contains(L"HovCefManager", L"release_cef")});
        });
    }

    std::unique_ptr<hovtest::RecordingView> makeView()
    {
        auto view = std::make_unique<hovtest::RecordingView>("about:blank");
        view->resize(320, 240);
        view->show();
        return view;
    }

    // The state at one firing: CEF shutdowns completed so far, whether the manager still had its
    // client, and whether the shutdown had been logged.
    struct Reset {
        int shutdownsSoFar;
        bool clientHeld;
        bool releaseLogged;
    };

    // Constructed with the fixture, before SetUp, so it covers the whole test.
    LoggerCapture log;
    std::shared_ptr<Framework::NamedSignal> signal;
    std::shared_ptr<Framework::SignalSlot> slot;
    std::vector<Reset> resets;
};

// Counts users up and down: 2, 1, 0, then 1 and 0 again. Each arrival at 0 drops the client and
// fires the signal, but CEF itself keeps running for the next window.
TEST_F(RuntimeUsersTest, HostWindowsInTurnStartCefOnceAndResetTheClientEachTime)
{
    CefManager* manager = CefManager::GetInstance();
    auto first = makeView();
    auto second = makeView();
    EXPECT_EQ(manager->GetBrowserRefCount(), 2);
    EXPECT_EQ(cefsim::SimRuntimeControl::InitializeCount(), 1);
    // This reference keeps the first client's memory in use. Without it the next client could be
    // given the same address, and the pointer comparison below would prove nothing.
    CefRefPtr<HovCefViewHandler> client = manager->GetHandler();
    ASSERT_TRUE(client);
    ASSERT_TRUE(hovtest::waitUntil([] { return cefsim::SimBrowserControl::LiveBrowsers().size() == 2; }));

    // One user is left, so nothing may be reset yet.
    first.reset();
    EXPECT_TRUE(resets.empty());
    second.reset();
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_FALSE(resets[0].clientHeld);
    EXPECT_FALSE(manager->GetHandler());

    auto third = makeView();
    EXPECT_EQ(manager->GetBrowserRefCount(), 1);
    CefRefPtr<HovCefViewHandler> fresh = manager->GetHandler();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh.get(), client.get());
    EXPECT_EQ(cefsim::SimRuntimeControl::InitializeCallCount(), 1);
    EXPECT_EQ(log.count(L"HovCefManager", L"init_cef"), 1);
    // The test lets go of both clients before the last window closes, so its own references do not
    // prolong their lives.
    client = nullptr;
    fresh = nullptr;

    third.reset();
    EXPECT_EQ(resets.size(), 2u);
    // Running out of users is not enough to stop CEF; nobody has asked for the shutdown here.
    EXPECT_EQ(cefsim::SimRuntimeControl::ShutdownCount(), 0);
}

// A failed start counts as the one start: the second window must not try again. The windows are
// still counted as users, so the signal fires once for each of them, giving two resets.
TEST_F(RuntimeUsersTest, FailedStartIsLoggedOnceAndNeverRetried)
{
    // Has to be set before the first window, which is what triggers the start.
    cefsim::SimRuntimeControl::FailNextInitialize();
    auto first = makeView();
    EXPECT_EQ(log.count(L"HovCefManager", L"init_cef_failed"), 1);
    EXPECT_FALSE(cefsim::SimRuntimeControl::IsInitialized());
    first.reset();
    auto second = makeView();
    second.reset();
    EXPECT_EQ(cefsim::SimRuntimeControl::InitializeCallCount(), 1);
    EXPECT_EQ(log.count(L"HovCefManager", L"init_cef"), 1);
    EXPECT_EQ(log.count(L"HovCefManager", L"init_cef_failed"), 1);
    EXPECT_EQ(resets.size(), 2u);
}

// With no users there is nothing to wait for, so the request is carried out inside the call. A
// second request must add neither a log line nor a call to CEF.
TEST_F(RuntimeUsersTest, ShutdownWithNoHostWindowEverMadeRunsAtOnceAndOnce)
{
    HovCefView::shutdownCef();
    EXPECT_EQ(log.count(L"HovCefManager", L"release_cef"), 1);
    EXPECT_EQ(cefsim::SimRuntimeControl::InitializeCallCount(), 0);
    // CEF's shutdown is called all the same (and does nothing without a start).
    EXPECT_EQ(cefsim::SimRuntimeControl::ShutdownCallCount(), 1);
    HovCefView::shutdownCef();
    EXPECT_EQ(log.count(L"HovCefManager", L"release_cef"), 1);
    EXPECT_EQ(cefsim::SimRuntimeControl::ShutdownCallCount(), 1);

    // The shutdown is the manager's one slot, protected, reachable by name;
    // called again that way it does nothing either.
    const QMetaObject& meta = CefManager::staticMetaObject;
    // methodCount() includes what is inherited from QObject; subtracting the offset leaves the
    // class's own methods.
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), 1);
    // Equal values mean that the class adds no property of its own.
    EXPECT_EQ(meta.propertyCount(), meta.propertyOffset());
    const QMetaMethod slot = meta.method(meta.methodOffset());
    EXPECT_EQ(slot.methodSignature(), QByteArray("releaseCef()"));
    EXPECT_EQ(slot.methodType(), QMetaMethod::Slot);
    EXPECT_EQ(slot.access(), QMetaMethod::Protected);
    // Invoking by name goes through the meta-object, which does not apply C++ access rules, so a
    // protected slot can be reached this way.
    EXPECT_TRUE(QMetaObject::invokeMethod(CefManager::GetInstance(), "releaseCef"));
    EXPECT_EQ(log.count(L"HovCefManager", L"release_cef"), 1);
    EXPECT_EQ(cefsim::SimRuntimeControl::ShutdownCallCount(), 1);
    // The signal belongs to the last user leaving, and here there never was one.
    EXPECT_TRUE(resets.empty());
}

// A request made while two windows live is only remembered. Closing the first changes nothing;
// closing the second carries it out.
TEST_F(RuntimeUsersTest, ShutdownWhileHostWindowsLiveWaitsForTheLastOne)
{
    CefManager* manager = CefManager::GetInstance();
    auto first = makeView();
    auto second = makeView();
    // Browsers appear some time after their windows, so the test waits until there really are two
    // for the shutdown to deal with.
    ASSERT_TRUE(hovtest::waitUntil([] { return cefsim::SimBrowserControl::LiveBrowsers().size() == 2; }));

    HovCefView::shutdownCef();
    EXPECT_FALSE(log.contains(L"HovCefManager", L"release_cef"));
    first.reset();
    EXPECT_FALSE(log.contains(L"HovCefManager", L"release_cef"));
    EXPECT_TRUE(cefsim::SimRuntimeControl::IsInitialized());

    second.reset();
    // The shutdown ran (every browser closed, CEF stopped, client dropped)
    // before the signal was fired.
    ASSERT_EQ(resets.size(), 1u);
    // The snapshot must read one shutdown, no client and the release logged. A signal fired too
    // early would show 0 shutdowns here, even though the checks made after it would still pass.
    EXPECT_TRUE(resets[0].releaseLogged);
    EXPECT_EQ(resets[0].shutdownsSoFar, 1);
    EXPECT_FALSE(resets[0].clientHeld);
    EXPECT_FALSE(cefsim::SimRuntimeControl::IsInitialized());
    EXPECT_TRUE(cefsim::SimBrowserControl::LiveBrowsers().empty());
    EXPECT_EQ(manager->GetBrowserRefCount(), 0);

    // After the shutdown a new host window starts nothing.
    auto late = makeView();
    // The late window is still counted, so its closing brings the count back to zero and fires the
    // signal a second time. The shutdown, already done, does not run again.
    late.reset();
    EXPECT_EQ(cefsim::SimRuntimeControl::InitializeCallCount(), 1);
    EXPECT_EQ(cefsim::SimRuntimeControl::ShutdownCallCount(), 1);
    EXPECT_EQ(log.count(L"HovCefManager", L"release_cef"), 1);
    EXPECT_EQ(resets.size(), 2u);
}

// The delegates' part of the context's set-up is in hov_delegate_tests.
TEST_F(RuntimeUsersTest, ApplicationSetsUpTheContext)
{
    auto view = makeView();
    // Context initialised: cookie schemes, the scheme and its factory (the
    // factory last).
    ASSERT_TRUE(hovtest::waitUntil([] { return !cefsim::SimSchemeControl::FactoryRegistrations().empty(); }));
    // The factory is registered last, so once the wait above ends this earlier step can be checked
    // without waiting.
    EXPECT_EQ(cefsim::SimRuntimeControl::SetSupportedSchemesCount(), 1);
    const std::vector<std::string> cookieSchemes = cefsim::SimRuntimeControl::SupportedCookieSchemes();
    EXPECT_EQ(cookieSchemes, std::vector<std::string>({"http", "https"}));

    // Asks for the schemes registered in the browser process; there must be just the one, with
    // none of the three special flags set.
    const auto schemes = cefsim::SimSchemeControl::CustomSchemes(PID_BROWSER);
    ASSERT_EQ(schemes.size(), 1u);
    EXPECT_EQ(schemes[0].scheme_name, "hov");
    EXPECT_FALSE(schemes[0].is_standard);
    EXPECT_FALSE(schemes[0].is_local);
    EXPECT_FALSE(schemes[0].is_display_isolated);
    // Its handler factory, once the context exists: for every domain.
    const auto factories = cefsim::SimSchemeControl::FactoryRegistrations();
    ASSERT_EQ(factories.size(), 1u);
    EXPECT_EQ(factories[0].scheme_name, "hov");
    EXPECT_EQ(factories[0].domain_name, "");
    EXPECT_TRUE(factories[0].has_factory);
    view.reset();
}

} // namespace
