// The browser-process application's own work that needs no running runtime:
// Chromium's switches (with the proxy item of the configuration service), the
// browser-process handler and the delegate set before CEF's context exists.
#include "HovCefViewApp.h"
#include "HovCefViewDefaultBrowserDelegate.h"
#include "MakerServices.h"

#include "LoggerCapture.h"
#include "Nuvola.h"
#include "ServiceSettings.h"

#include "include/cef_command_line.h"
#include "include/cef_values.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The test compares whole lists, so the order counts as well as the content: a switch added to the
// application, or moved, must be changed here in the same place.
const std::vector<std::string> kFixedSwitches = {
    "--disable-spell-checking",
    "--disable-extensions",
    "--disable-pdf-extension",
    "--enable-direct-write",
    "--enable-system-flash",
    "--ppapi-flash-path=cef\\PepperFlash\\pepflashplayer.dll",
    "--ppapi-flash-version=21.0.0.213",
};

// Reduces the command line to its switches, in order. GetArgv also returns the program name, here
// "hovtest", which is dropped because it lacks the leading dashes. A switch with a value, such as
// "--no-proxy-server=1", stays one string.
std::vector<std::string> switchesOf(CefRefPtr<CefCommandLine> commandLine)
{
    std::vector<CefString> argv;
    commandLine->GetArgv(argv);
    std::vector<std::string> switches;
    for (const CefString& arg : argv) {
        const std::string text = arg.ToString();
        // rfind with position 0 can match only at the start, so this is a test for the prefix.
        if (text.rfind("--", 0) == 0)
            switches.push_back(text);
    }
    return switches;
}

// Three of these states expect the same result, no proxy switch, but reach it differently: the
// item was never set, it is set to false, or GetHovConfig() returns null.
enum class Proxy { Unset, True, False, NoConfigObject };

struct Case {
    const char* name;
    Proxy proxy;
    const char* processType;
    bool expectNoProxySwitch;
};

// GoogleTest finds this function by the argument's type and prints the case's name in messages
// instead of the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class AppCommandLineTest : public ::testing::TestWithParam<Case> {
};

TEST_P(AppCommandLineTest, AppendsTheFixedSwitchesAndTheProxyItem)
{
    const Case c = GetParam();
    // The services are shared by the whole process. Resetting them first keeps an item set by one
    // case from reaching the next, which matters most for the cases that leave it unset.
    HovServices::reset();
    switch (c.proxy) {
    case Proxy::Unset:
        break;
    case Proxy::True:
        HovServices::setConfigBool(Config::DisableCefProxySetting, true);
        break;
    case Proxy::False:
        HovServices::setConfigBool(Config::DisableCefProxySetting, false);
        break;
    case Proxy::NoConfigObject:
        // The module is loaded but provides no configuration object any more.
        ASSERT_TRUE(GetHovConfig());
        // The checks before and after show that this call is what takes the object away, so the
        // case cannot pass merely because there was none to begin with.
        Framework::GetNuvola()->unregisterFactory(L"hovconfigmanager.dll@HovConfig");
        ASSERT_FALSE(GetHovConfig());
        break;
    }

    LoggerCapture log;
    CefRefPtr<HovCefViewApp> app = new HovCefViewApp();
    CefRefPtr<CefCommandLine> commandLine = CefCommandLine::CreateCommandLine();
    commandLine->SetProgram("hovtest");
    app->OnBeforeCommandLineProcessing(c.processType, commandLine);

    std::vector<std::string> expected = kFixedSwitches;
    // The proxy switch is expected after all the fixed ones.
    if (c.expectNoProxySwitch)
        expected.push_back("--no-proxy-server=1");
    EXPECT_EQ(switchesOf(commandLine), expected);
    // Exactly one of the two messages is expected, once. With the proxy left on, the counts are 0
    // and 1 although the second message contains the text of the first, so count() has to match
    // whole messages.
    EXPECT_EQ(log.count(L"HovCef", L"disable_cef_proxy"), c.expectNoProxySwitch ? 1 : 0);
    EXPECT_EQ(log.count(L"HovCef", L"not_disable_cef_proxy"), c.expectNoProxySwitch ? 0 : 1);
    // The configuration object is held only for the call.
    EXPECT_EQ(HovServices::liveObjects(HovServices::kHovConfig), 0);
}

// The process type varies while the expected result follows the proxy item alone: "renderer" gets
// the switch just as the empty type does. The names become part of the test names, so they must be
// unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppCommandLineTest,
    ::testing::Values(Case{"ProxyOff", Proxy::True, "", true},
                      Case{"ProxyOffRenderer", Proxy::True, "renderer", true},
                      Case{"ProxyOn", Proxy::False, "", false},
                      Case{"ItemUnset", Proxy::Unset, "", false},
                      Case{"ItemUnsetGpu", Proxy::Unset, "gpu-process", false},
                      Case{"NoConfigObject", Proxy::NoConfigObject, "", false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(AppTest, BrowserProcessHandlerIsTheAppItself)
{
    CefRefPtr<HovCefViewApp> app = new HovCefViewApp();
    EXPECT_TRUE(app->HasOneRef());
    CefRefPtr<CefBrowserProcessHandler> first = app->GetBrowserProcessHandler();
    CefRefPtr<CefBrowserProcessHandler> second = app->GetBrowserProcessHandler();
    // The handler is the application seen through one of its base classes. The cast makes both
    // pointers the same type, with any offset of that base applied.
    EXPECT_EQ(first.get(), static_cast<CefBrowserProcessHandler*>(app.get()));
    EXPECT_EQ(first.get(), second.get());
    first = nullptr;
    // References taken through the handler count on the application itself: one of the two is
    // released here, so the application is not yet back to a single reference.
    EXPECT_FALSE(app->HasOneRef());
    second = nullptr;
    EXPECT_TRUE(app->HasOneRef());
}

// The application's forwarding to its delegates is observed through recording
// delegates in hov_delegate_tests; here the default delegate itself.
TEST(AppTest, TheOneDefaultDelegateChangesNothing)
{
    CefRefPtr<HovCefViewApp> app = new HovCefViewApp();
    HovCefViewApp::BrowserDelegateSet delegates;
    HovCefViewApp::CreateBrowserDelegates(delegates);
    ASSERT_EQ(delegates.size(), 1u);
    // Bound by reference on purpose: a copied CefRefPtr would add a reference and make the
    // HasOneRef check below fail.
    const CefRefPtr<HovCefViewApp::BrowserDelegate>& delegate = *delegates.begin();
    EXPECT_NE(dynamic_cast<HovCefViewDefaultBrowserDelegate::BrowserDelegate*>(delegate.get()), nullptr);
    EXPECT_TRUE(delegate->HasOneRef()); // the set holds the only reference

    CefRefPtr<CefCommandLine> commandLine = CefCommandLine::CreateCommandLine();
    CefRefPtr<CefListValue> extraInfo = CefListValue::Create();
    delegate->OnContextInitialized(app);
    delegate->OnBeforeChildProcessLaunch(app, commandLine);
    delegate->OnRenderProcessThreadCreated(app, extraInfo);
    // It keeps no reference and adds nothing.
    EXPECT_TRUE(app->HasOneRef());
    EXPECT_TRUE(commandLine->HasOneRef());
    EXPECT_TRUE(extraInfo->HasOneRef());
    // The command line was created empty and no program was set, so anything found in it would
    // have come from the delegate.
    EXPECT_FALSE(commandLine->HasSwitches());
    EXPECT_FALSE(commandLine->HasArguments());
    EXPECT_EQ(extraInfo->GetSize(), 0u);
}

} // namespace
