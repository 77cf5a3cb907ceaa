// The library's lookup code over the maker's object registry.
#include "MakerServices.h"
#include "NuvolaLookup.h"

#include "ServiceSettings.h"

#include "hovwin32_testing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The id is the value of the create counter, so in a single-threaded test it tells which create
// call made the object.
struct Widget {
    int id;
};

struct Box {
    std::wstring text;
    std::wstring caption;
    UINT type;
    HWND owner;
};

class RegistryLookupTest : public ::testing::Test {
protected:
    // Fetched, not built here. Whatever a test registers has to be taken out again, because the
    // lambdas capture the fixture.
    std::shared_ptr<Framework::Nuvola> registry = Framework::GetNuvola();
    // Counts create calls, those that return null included; atomic because the concurrent test may
    // create from several threads.
    std::atomic<int> created {0};
    std::mutex factoryMutex;
    // Addresses kept for comparing only, since the objects behind them are already deleted.
    std::vector<void*> released;
    // Read at every create call, so a test can switch it between lookups without registering
    // again.
    bool createNull = false;
    std::mutex boxMutex;
    std::vector<Box> boxes;

    void SetUp() override
    {
        // Records each box and answers IDOK in place of a user. Locked, because lookups that fail
        // may run on other threads.
        hovwin32::setMessageBoxObserver(
            [this](HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
                std::lock_guard<std::mutex> lock(boxMutex);
                boxes.push_back(Box{text, caption, type, owner});
                return IDOK;
            });
    }

    void TearDown() override
    {
        // The observer and the factory's lambdas all capture the fixture, so neither may stay
        // installed after it.
        hovwin32::setMessageBoxObserver(nullptr);
        registry->unregisterFactory(kName);
    }

    void registerWidget()
    {
        ASSERT_TRUE(registry->registerFactory(
            kName,
            [this]() -> void* {
                ++created;
                if (createNull)
                    return nullptr;
                return new Widget{created.load()};
            },
            [this](void* object) {
                // Release gets the pointer that create returned, as void*. It has to be cast back
                // before the delete, because deleting through void* is undefined.
                std::lock_guard<std::mutex> lock(factoryMutex);
                released.push_back(object);
                delete static_cast<Widget*>(object);
            }));
    }

    // Looks for the map entry, not for a living object, so an expired entry would count too. It
    // locks the registry's mutex and must not be called with that mutex held.
    bool isLive(const std::wstring& name)
    {
        std::lock_guard<std::mutex> lock(registry->mutex);
        return registry->liveObjects.count(name) != 0;
    }

    // Module before the @, object name after it. The factory is registered under the whole name,
    // so these lookups need no real test.dll.
    const std::wstring kName = L"test.dll@Widget";
};

TEST_F(RegistryLookupTest, LiveObjectIsServedAgainAndCreatedOnce)
{
    registerWidget();
    std::shared_ptr<Widget> first = registry->GetObject<Widget>(kName);
    std::shared_ptr<Widget> second = registry->GetObject<Widget>(kName);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(created.load(), 1);
    // The registry's own entry is a weak pointer and adds nothing, so the count is exactly first
    // and second.
    EXPECT_EQ(first.use_count(), 2); // one shared owner for every holder
}

TEST_F(RegistryLookupTest, LastHolderHandsTheCreatedPointerBack)
{
    registerWidget();
    std::shared_ptr<Widget> object = registry->GetObject<Widget>(kName);
    void* raw = object.get();
    EXPECT_TRUE(isLive(kName));
    // Dropping the last holder must do two things: hand the pointer to release and clear the
    // entry.
    object.reset();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], raw);
    EXPECT_FALSE(isLive(kName));

    std::shared_ptr<Widget> again = registry->GetObject<Widget>(kName);
    // With the entry gone the lookup creates anew: second create call, hence id 2.
    EXPECT_EQ(created.load(), 2);
    EXPECT_EQ(again->id, 2);
}

TEST_F(RegistryLookupTest, CreateReturningNullGivesAnEmptyPointerAndStillReleases)
{
    registerWidget();
    createNull = true;
    {
        std::shared_ptr<Widget> object = registry->GetObject<Widget>(kName);
        EXPECT_FALSE(object);
        // The entry of a null object is not served.
        std::shared_ptr<Widget> second = registry->GetObject<Widget>(kName);
        EXPECT_FALSE(second);
        // The second lookup created again although the first pointer is still in scope: a null
        // result is not shared.
        EXPECT_EQ(created.load(), 2);
    }
    // Both pointers end with the block, and each runs release with null, so a release function
    // must accept null.
    ASSERT_EQ(released.size(), 2u);
    EXPECT_EQ(released[0], nullptr);
    EXPECT_EQ(released[1], nullptr);
    createNull = false;
    EXPECT_TRUE(registry->GetObject<Widget>(kName));
    EXPECT_EQ(created.load(), 3);
}

TEST_F(RegistryLookupTest, ExpiredEntryIsNotServedAndIsOverwritten)
{
    registerWidget();
    {
        std::lock_guard<std::mutex> lock(registry->mutex);
        std::shared_ptr<void> gone = std::make_shared<int>(0);
        // The entry is weak and gone dies with this block, which leaves an expired entry under the
        // name. Were it served, the caller would get something that is not a Widget.
        registry->liveObjects[kName] = gone;
    }
    std::shared_ptr<Widget> object = registry->GetObject<Widget>(kName);
    ASSERT_TRUE(object);
    EXPECT_EQ(created.load(), 1);
    // Taken only after the lookup, which locks the same mutex itself. It is declared after object
    // and so unlocked before object goes, leaving the mutex free for the release.
    std::lock_guard<std::mutex> lock(registry->mutex);
    EXPECT_EQ(registry->liveObjects[kName].lock().get(), static_cast<void*>(object.get()));
}

TEST_F(RegistryLookupTest, NameWithoutAtYieldsNothingSilently)
{
    EXPECT_FALSE(registry->GetObject<Widget>(L"NoModuleAnywhere"));
    EXPECT_FALSE(registry->FindFactory(L"NoModuleAnywhere"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RegistryLookupTest, MissingModuleShowsTheLoaderTextEveryTime)
{
    // The loader's own text for this failure, as the box must show it.
    ASSERT_EQ(LoadLibraryW(L"hov_missing_module.dll"), nullptr);
    // Read straight after the failed load, because a later Win32 call may overwrite the thread's
    // last error.
    const DWORD code = GetLastError();
    LPWSTR system = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function allocates the text and stores its address
    // in system, hence the cast; the buffer must go back through LocalFree.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                       FORMAT_MESSAGE_FROM_SYSTEM,
                   nullptr, code, 0, reinterpret_cast<LPWSTR>(&system), 0, nullptr);
    ASSERT_NE(system, nullptr);
    const std::wstring expected = L"Kestro could not load hov_missing_module.dll.\nError: " +
                                  std::wstring(system) +
                                  L"\nPlease try again later or reinstall the product";
    LocalFree(system);

    // Looked up twice on purpose: a failed load is not remembered, so the second lookup tries
    // again and shows a second box.
    EXPECT_FALSE(registry->GetObject<Widget>(L"hov_missing_module.dll@Widget"));
    EXPECT_FALSE(registry->GetObject<Widget>(L"hov_missing_module.dll@Widget"));
    ASSERT_EQ(boxes.size(), 2u);
    for (const Box& box : boxes) {
        EXPECT_EQ(box.text, expected);
        EXPECT_EQ(box.caption, L"ERROR");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
        EXPECT_EQ(box.owner, nullptr);
    }
}

TEST_F(RegistryLookupTest, ModuleWithoutTheFactoryYieldsNothingSilently)
{
    // The box reports a module that fails to load, not an object missing from a module that did
    // load.
    EXPECT_FALSE(registry->GetObject<Widget>(L"hovutils.dll@NoSuchObject"));
    EXPECT_TRUE(boxes.empty());
    // The module did load: its own objects are found.
    EXPECT_TRUE(registry->FindFactory(L"hovutils.dll@AppVersion"));
}

TEST_F(RegistryLookupTest, BoxTexts)
{
    struct Case {
        std::wstring module;
        DWORD code;
        std::wstring expected;
    };
    // At 300 characters the name alone overruns the buffer, before the fixed words are added.
    const std::wstring longName(300, L'm');
    const std::vector<Case> cases = {
        // No system text for the code: the code in decimal.
        {L"x.dll", 123456,
         L"Kestro could not load x.dll (Error code: 123456).\nPlease try again later or reinstall the product"},
        // Too long for the 256-character buffer: the whole text all the same.
        {longName, 123456,
         L"Kestro could not load " + longName +
             L" (Error code: 123456).\nPlease try again later or reinstall the product"},
    };
    for (const Case& c : cases) {
        // The observer appends, so the list is emptied to let the size check hold for every row.
        boxes.clear();
        ShowModuleLoadError(c.module, c.code);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.expected);
        EXPECT_EQ(boxes[0].caption, L"ERROR");
    }
}

TEST_F(RegistryLookupTest, FactoryWithoutCreateYieldsNothing)
{
    // Put into the map by hand, bypassing registerFactory(), to get an entry with no create
    // function. The lookup must notice that before calling it; TearDown removes the entry.
    auto factory = std::make_shared<Framework::Nuvola::Factory>();
    {
        std::lock_guard<std::mutex> lock(registry->mutex);
        registry->factories[kName] = factory;
    }
    EXPECT_FALSE(registry->GetObject<Widget>(kName));
}

// The registry's mutex is not held while an object is made or handed back or
// while the box is shown: each of them may use the registry itself (a held
// mutex would deadlock here).
TEST_F(RegistryLookupTest, CreateReleaseAndTheBoxMayUseTheRegistry)
{
    const std::wstring inner = L"test.dll@Inner";
    ASSERT_TRUE(registry->registerFactory(
        inner, []() -> void* { return new Widget{100}; },
        [](void* object) { delete static_cast<Widget*>(object); }));
    ASSERT_TRUE(registry->registerFactory(
        kName,
        [this, inner]() -> void* {
            // A lookup inside a create call. The inner object is released again before this lambda
            // returns, so only its id, 100, is carried over; -1 would mean the nested lookup
            // failed.
            std::shared_ptr<Widget> part = registry->GetObject<Widget>(inner);
            return new Widget{part ? part->id : -1};
        },
        [this, inner](void* object) {
            released.push_back(object);
            EXPECT_TRUE(registry->FindFactory(inner));
            delete static_cast<Widget*>(object);
        }));
    bool boxFoundFactory = false;
    // Replaces the observer from SetUp, so boxes stays empty in this test.
    hovwin32::setMessageBoxObserver([&](HWND, const std::wstring&, const std::wstring&, UINT) {
        boxFoundFactory = static_cast<bool>(registry->FindFactory(kName));
        return IDOK;
    });

    std::shared_ptr<Widget> object = registry->GetObject<Widget>(kName);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->id, 100);
    object.reset();
    EXPECT_EQ(released.size(), 1u);
    EXPECT_FALSE(registry->GetObject<Widget>(L"hov_missing_module.dll@Widget"));
    EXPECT_TRUE(boxFoundFactory);
    // TearDown unregisters kName alone, so the second name is removed here.
    registry->unregisterFactory(inner);
}

TEST_F(RegistryLookupTest, ConcurrentLookupsShareOrReplaceSafely)
{
    registerWidget();
    std::vector<std::thread> threads;
    std::mutex heldMutex;
    std::vector<std::shared_ptr<Widget>> held;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                std::shared_ptr<Widget> object = registry->GetObject<Widget>(kName);
                ASSERT_TRUE(object);
                // Each thread keeps its objects from i = 0, 50, 100 and 150, 16 pointers in all,
                // so some lookups meet a live object while other pointers are dropped at once.
                if (i % 50 == 0) {
                    std::lock_guard<std::mutex> lock(heldMutex);
                    held.push_back(object);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The last holders go here, after the join, so released can be read without its mutex. How
    // many objects the race made is open, but each must have been released.
    held.clear();
    EXPECT_EQ(static_cast<int>(released.size()), created.load());
    EXPECT_FALSE(isLive(kName));
}

TEST_F(RegistryLookupTest, ServiceAccessorsReachTheMakersModules)
{
    // Clears the counters, so that createdCount() below speaks for this test alone.
    HovServices::reset();
    HovServices::setUserAgent(L"TestAgent/1.0");
    {
        std::shared_ptr<HovUtils::IAppVersion> version = GetAppVersion();
        ASSERT_TRUE(version);
        EXPECT_EQ(version->getUserAgent(), L"TestAgent/1.0");
        EXPECT_EQ(GetAppVersion().get(), version.get());
        // These temporaries end with their own statements, whereas version lives on to the end of
        // the block; that is why the live counts are checked after it.
        EXPECT_TRUE(GetHovConfig());
        EXPECT_TRUE(GetUrlHelper());
        EXPECT_EQ(HovServices::createdCount(HovServices::kAppVersion), 1);
    }
    EXPECT_EQ(HovServices::liveObjects(HovServices::kAppVersion), 0);
    EXPECT_EQ(HovServices::liveObjects(HovServices::kHovConfig), 0);
    EXPECT_EQ(HovServices::liveObjects(HovServices::kUrlHelper), 0);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
