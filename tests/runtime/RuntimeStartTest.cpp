// CEF's start by the runtime host: settings, paths, the version service's
// values and the application's switches, as cefsim received them.
#include "RuntimeTestSupport.h"

#include "CefManager.h"
#include "MakerServices.h"

#include "LoggerCapture.h"
#include "Nuvola.h"
#include "PathHelper.h"
#include "ServiceSettings.h"
#include "SimRuntimeControl.h"

#include "include/cef_command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The temporary CefString refers to the field without copying it; ToString() then gives an
// independent UTF-8 string.
std::string text(const cef_string_t& field)
{
    return CefString(&field).ToString();
}

// One start: what the version service reports, or that it is absent, and the log severity and
// debugging port that CEF must then be given.
struct StartCase {
    const char* name;
    bool versionService;
    int32_t buildType;
    int expectedSeverity;
    int expectedPort;
};

// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// struct's bytes.
void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class RuntimeStartTest : public ::testing::TestWithParam<StartCase> {
};

// Adds the first browser user, which starts CEF, then compares what the simulated CEF received
// with the case. The services have to be set up before that call, because the settings are read
// during it.
TEST_P(RuntimeStartTest, StartsCefWithTheSettingsOfTheVersionService)
{
    const StartCase c = GetParam();
    const boost::filesystem::path programData = hovruntimetest::useFreshProgramData();
    HovServices::reset();
    HovServices::setUserAgent(L"HovTest/2.0 (r\u00e9sum\u00e9)");
    HovServices::setBuildType(c.buildType);
    if (!c.versionService) {
        // The module is loaded, but provides no version object any more.
        ASSERT_TRUE(GetAppVersion());
        // The order matters: the call above loads the module first, and only then is its factory
        // taken away.
        Framework::GetNuvola()->unregisterFactory(L"hovutils.dll@AppVersion");
    }
    // Counted after the GetAppVersion() call above, so that an object made there is not charged to
    // the start-up.
    const int createdBefore = HovServices::createdCount(HovServices::kAppVersion);

    // In place before the manager is asked to start, so the start-up messages are captured.
    LoggerCapture log;
    CefManager* manager = CefManager::GetInstance();
    manager->AddBrowserRefCount();
    // The expected count is exactly one, so nothing may have tried to start CEF earlier in the
    // process.
    ASSERT_EQ(cefsim::SimRuntimeControl::InitializeCallCount(), 1);
    ASSERT_TRUE(cefsim::SimRuntimeControl::IsInitialized());

    const CefSettings settings = cefsim::SimRuntimeControl::LastSettings();
    const boost::filesystem::path base = fshelper::PathHelper::getAppPath(L"hov.dll").parent_path();
    EXPECT_EQ(base, fshelper::PathHelper::getAppPath(L"hov.dll").parent_path());
    EXPECT_EQ(text(settings.browser_subprocess_path), (base / "hovcef.exe").string());
    EXPECT_EQ(text(settings.resources_dir_path), (base / "cef" / "resources").string());
    EXPECT_EQ(text(settings.locales_dir_path), (base / "cef" / "resources" / "locales").string());
    EXPECT_EQ(settings.multi_threaded_message_loop, 1);
    EXPECT_EQ(settings.background_color, 0xFF21242Du);
    EXPECT_EQ(static_cast<int>(settings.log_severity), c.expectedSeverity);
    EXPECT_EQ(settings.remote_debugging_port, c.expectedPort);
    // The accented letters show that the agent survives the conversion into CEF's string type.
    // Without the service the field has to stay empty, although an agent was set above.
    EXPECT_EQ(CefString(&settings.user_agent).ToWString(),
              c.versionService ? L"HovTest/2.0 (r\u00e9sum\u00e9)" : L"");
    // These three are expected as a fresh CefSettings has them: zero and empty.
    EXPECT_EQ(settings.single_process, 0);
    EXPECT_EQ(settings.no_sandbox, 0);
    EXPECT_TRUE(CefString(&settings.product_version).empty());

    const boost::filesystem::path cache = programData / "Kestro" / "hov" / "cache" / "cef";
    EXPECT_EQ(text(settings.cache_path), cache.string());
    // The folder is new for this process, so a directory found here was made during the start.
    EXPECT_TRUE(boost::filesystem::is_directory(cache));
    EXPECT_TRUE(log.contains(L"HovCefManager", L"init_cef"));
    EXPECT_TRUE(log.contains(L"HovCefManager", L"cef_cache|path=" + cache.wstring()));

    bool verifyLogged = false;
    for (const LogLine& line : log.lines()) {
        if (line.module == L"[VERIFY]") {
            EXPECT_EQ(line.level, 3);
            // "%s@%s:%d %s": function, source file, line of the check, message.
            const std::wstring head = L"CefManager::AddBrowserRefCount@";
            const std::wstring tail = L" failed to get app version";
            // Besides requiring something between head and tail, this keeps the unsigned length in
            // the substr below from wrapping round. It is an assertion so that the test stops
            // before that line.
            ASSERT_GT(line.text.size(), head.size() + tail.size()) << line.text;
            EXPECT_EQ(line.text.compare(0, head.size(), head), 0) << line.text;
            EXPECT_EQ(line.text.compare(line.text.size() - tail.size(), tail.size(), tail), 0) << line.text;
            const std::wstring where =
                line.text.substr(head.size(), line.text.size() - head.size() - tail.size());
            // The source file's name alone, not the path the build saw it under.
            const std::wstring file = L"CefManager.cpp:";
            ASSERT_EQ(where.compare(0, file.size(), file), 0) << line.text;
            const std::wstring number = where.substr(file.size());
            // An empty string would also pass the digits-only check that follows, hence this one.
            EXPECT_FALSE(number.empty()) << line.text;
            EXPECT_EQ(number.find_first_not_of(L"0123456789"), std::wstring::npos) << line.text;
            verifyLogged = true;
        }
    }
    // Holds in both directions: the line must appear without the service and must not appear with
    // it.
    EXPECT_EQ(verifyLogged, !c.versionService);

    // One version object served the whole start-up and went back after it.
    EXPECT_EQ(HovServices::createdCount(HovServices::kAppVersion) - createdBefore,
              c.versionService ? 1 : 0);
    EXPECT_EQ(HovServices::liveObjects(HovServices::kAppVersion), 0);

    // The browser process's switches, with the proxy item unset.
    CefRefPtr<CefCommandLine> commandLine = cefsim::SimRuntimeControl::LastCommandLine();
    ASSERT_TRUE(commandLine);
    EXPECT_TRUE(commandLine->HasSwitch("disable-spell-checking"));
    EXPECT_EQ(commandLine->GetSwitchValue("ppapi-flash-path").ToString(),
              "cef\\PepperFlash\\pepflashplayer.dll");
    EXPECT_EQ(commandLine->GetSwitchValue("ppapi-flash-version").ToString(), "21.0.0.213");
    EXPECT_FALSE(commandLine->HasSwitch("no-proxy-server"));

    // The last user leaves before the shutdown is requested, so it runs at once and CEF is already
    // stopped at the check below.
    manager->ReleaseBrowserRefCount();
    manager->RequestShutdown();
    EXPECT_FALSE(cefsim::SimRuntimeControl::IsInitialized());
}

// Only build type 1 gets the default log severity and port 8080; 2 is treated like 0. The last
// case also sets type 1 but takes the service away, so its disabled log and port 0 show the values
// used when no service answers.
INSTANTIATE_TEST_SUITE_P(
    BuildValues, RuntimeStartTest,
    ::testing::Values(StartCase{"Release", true, 0, LOGSEVERITY_DISABLE, 0},
                      StartCase{"Debug", true, 1, LOGSEVERITY_DEFAULT, 8080},
                      StartCase{"Other", true, 2, LOGSEVERITY_DISABLE, 0},
                      StartCase{"NoVersionService", false, 1, LOGSEVERITY_DISABLE, 0}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The counterpart of the check above that the switch is absent. The item is set before the first
// user is added, since the command line is made during the start.
TEST(RuntimeProxyTest, ProxyItemAddsTheNoProxySwitch)
{
    hovruntimetest::useFreshProgramData();
    HovServices::reset();
    HovServices::setConfigBool(Config::DisableCefProxySetting, true);
    CefManager* manager = CefManager::GetInstance();
    manager->AddBrowserRefCount();
    CefRefPtr<CefCommandLine> commandLine = cefsim::SimRuntimeControl::LastCommandLine();
    ASSERT_TRUE(commandLine);
    EXPECT_EQ(commandLine->GetSwitchValue("no-proxy-server").ToString(), "1");
    // The configuration object used for the lookup must have been given back by now.
    EXPECT_EQ(HovServices::liveObjects(HovServices::kHovConfig), 0);
    manager->ReleaseBrowserRefCount();
    manager->RequestShutdown();
}

} // namespace
