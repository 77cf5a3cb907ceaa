/*
 * Loads the two service modules and uses their objects through the factories that loading
 * registers. The tests change the answers through the HovServices settings and check them through
 * the interfaces, while counters of created and released objects show that each object goes back
 * to its factory. Settings and counters are shared state, so the fixture resets them before each
 * of its tests.
 */
#include "IAppVersion.h"
#include "IHovConfig.h"
#include "IUrlHelper.h"
#include "Nuvola.h"
#include "ServiceSettings.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Makes an object through the registered factory and hands it back to the
// same factory when dropped (enough for these tests; not the registry lookup).
template <class T>
std::shared_ptr<T> make(const std::wstring& name)
{
    const auto registry = Framework::GetNuvola();
    std::shared_ptr<Framework::Nuvola::Factory> factory;
    {
        // Held for the lookup only. The create function runs after the lock is gone, so a factory
        // that uses the registry itself cannot block on this non-recursive mutex.
        std::lock_guard<std::mutex> lock(registry->mutex);
        const auto it = registry->factories.find(name);
        // An unknown name gives an empty pointer, which callers must check before use.
        if (it == registry->factories.end())
            return nullptr;
        factory = it->second;
    }
    // The deleter holds the record, so release can still be called if the table entry is replaced
    // meanwhile. The cast from void* is valid only if T is the very interface type whose pointer
    // the factory returned.
    return std::shared_ptr<T>(static_cast<T*>(factory->create()), [factory](T* p) { factory->release(p); });
}

class ServiceModules : public testing::Test {
protected:
    void SetUp() override
    {
        // Exact counts such as "one created" hold only when the counters start from zero.
        HovServices::reset();
        ASSERT_TRUE(LoadLibraryW(L"hovutils.dll")) << GetLastError();
        ASSERT_TRUE(LoadLibraryW(L"hovconfigmanager.dll")) << GetLastError();
    }
};

} // namespace

TEST_F(ServiceModules, LoadingRegistersTheFactories)
{
    // No test registers these names; they can only come from the loading in SetUp.
    const auto registry = Framework::GetNuvola();
    for (const wchar_t* name : { L"hovutils.dll@AppVersion", L"hovutils.dll@UrlHelper",
                                 L"hovconfigmanager.dll@HovConfig" })
        EXPECT_TRUE(registry->hasFactory(name)) << std::string(name, name + wcslen(name));
}

TEST_F(ServiceModules, AppVersionAnswersFromSettings)
{
    {
        // The inner scope ends the object's life, so that the release can be counted after it.
        auto version = make<HovUtils::IAppVersion>(L"hovutils.dll@AppVersion");
        ASSERT_TRUE(version);
        EXPECT_EQ(HovServices::liveObjects(HovServices::kAppVersion), 1);
        // Held as a reference on purpose: setting another agent must neither change nor free the
        // string handed out before.
        const std::wstring& agent = version->getUserAgent();
        EXPECT_EQ(agent, HovServices::defaultUserAgent());
        EXPECT_NE(agent.find(L"Chrome/"), std::wstring::npos);
        EXPECT_EQ(version->getBuildType(), 0);

        HovServices::setUserAgent(L"TestAgent/2.0");
        HovServices::setBuildType(1);
        EXPECT_EQ(version->getUserAgent(), L"TestAgent/2.0");
        EXPECT_EQ(agent, HovServices::defaultUserAgent()); // the earlier reference is still valid
        EXPECT_EQ(version->getBuildType(), 1);
        EXPECT_EQ(version->getVersion(), L"1.0.0.0");
    }
    EXPECT_EQ(HovServices::createdCount(HovServices::kAppVersion), 1);
    EXPECT_EQ(HovServices::releasedCount(HovServices::kAppVersion), 1);
    EXPECT_EQ(HovServices::liveObjects(HovServices::kAppVersion), 0);
}

TEST_F(ServiceModules, ConfigLeavesUnsetItemsUntouched)
{
    auto config = make<Config::IHovConfig>(L"hovconfigmanager.dll@HovConfig");
    ASSERT_TRUE(config);
    // Tried with false and then with true, since a getter that wrote a default would change one of
    // them.
    bool value = false;
    EXPECT_FALSE(config->getBool(Config::DisableCefProxySetting, &value));
    EXPECT_FALSE(value);
    value = true;
    EXPECT_FALSE(config->getBool(Config::DisableCefProxySetting, &value));
    EXPECT_TRUE(value);

    HovServices::setConfigBool(Config::DisableCefProxySetting, true);
    value = false;
    EXPECT_TRUE(config->getBool(5016, &value));
    EXPECT_TRUE(value);
    // The item is set at this point, so it is the null output pointer that makes the call fail.
    EXPECT_FALSE(config->getBool(5016, nullptr));
    HovServices::clearConfig();
    EXPECT_FALSE(config->getBool(5016, &value));
    config.reset();
    EXPECT_EQ(HovServices::liveObjects(HovServices::kHovConfig), 0);
    EXPECT_EQ(HovServices::createdCount(HovServices::kHovConfig), 1);
}

TEST_F(ServiceModules, UrlHelperFollowsRulesSetFromAnotherThread)
{
    auto helper = make<HovUtils::IUrlHelper>(L"hovutils.dll@UrlHelper");
    ASSERT_TRUE(helper);
    // With no rule set after the reset, this URL counts as internal and keeps no pending queries.
    EXPECT_TRUE(helper->isInternalUrl("http://example.com/"));
    EXPECT_FALSE(helper->keepsPendingQueries("http://example.com/"));
    EXPECT_TRUE(helper->isValidUrl("hov://page"));
    EXPECT_FALSE(helper->isValidUrl("no scheme"));

    std::atomic<bool> stop { false };
    // Asks without a pause while the rules are replaced. The answers are ignored because they
    // depend on timing; what matters is that a rule can be swapped during a call.
    std::thread asker([&] {
        while (!stop) {
            helper->isInternalUrl("http://a/");
            helper->keepsPendingQueries("http://a/");
        }
    });
    for (int i = 0; i < 100; ++i) {
        HovServices::setInternalUrlRule([](const std::string& url) { return url.rfind("http://in/", 0) == 0; });
        HovServices::setKeepsPendingQueriesRule([i](const std::string&) { return i % 2 == 0; });
    }
    // Must come before the join, or the loop would never end.
    stop = true;
    asker.join();

    EXPECT_TRUE(helper->isInternalUrl("http://in/x"));
    EXPECT_FALSE(helper->isInternalUrl("http://out/x"));
    EXPECT_FALSE(helper->keepsPendingQueries("http://in/x")); // the last rule: i = 99
    // A null rule brings back the default, so the URL refused above is internal again.
    HovServices::setInternalUrlRule(nullptr);
    EXPECT_TRUE(helper->isInternalUrl("http://out/x"));
    EXPECT_GT(HovServices::urlQuestions(), 0);

    helper.reset();
    EXPECT_EQ(HovServices::liveObjects(HovServices::kUrlHelper), 0);
    EXPECT_EQ(HovServices::releasedCount(HovServices::kUrlHelper), 1);
}

TEST(ServiceSettings, UnknownServiceNamesCountNothing)
{
    // A name that is not a known service is ignored and does not start a counter of its own.
    HovServices::noteCreated("Other");
    EXPECT_EQ(HovServices::createdCount("Other"), 0);
    EXPECT_EQ(HovServices::liveObjects("Other"), 0);
}
