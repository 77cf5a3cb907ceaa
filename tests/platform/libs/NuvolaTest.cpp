/*
 * Checks the factory registry: one instance shared by all callers, and a table from exact names to
 * pairs of create and release functions. The shared instance is only looked at here; registrations
 * go into local registries, so they cannot leak into other tests.
 */
#include "Nuvola.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

using Framework::GetNuvola;
using Framework::Nuvola;

TEST(Nuvola, OneRegistryForEveryCallAndThread)
{
    const auto registry = GetNuvola();
    ASSERT_TRUE(registry);
    std::vector<Nuvola*> seen(4);
    std::vector<std::thread> threads;
    // Each thread writes its own element of a vector that is already full size, so no lock is
    // needed.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = GetNuvola().get(); });
    for (auto& thread : threads)
        thread.join();
    for (Nuvola* other : seen)
        EXPECT_EQ(other, registry.get());
}

TEST(Nuvola, RegisterFactoryFillsTheTable)
{
    Nuvola registry;
    int object = 0;
    void* released = nullptr;
    EXPECT_TRUE(registry.registerFactory(L"test.dll@Thing", [&] { return static_cast<void*>(&object); },
                                         [&](void* p) { released = p; }));
    ASSERT_EQ(registry.factories.count(L"test.dll@Thing"), 1u);
    // A copy of the shared record, which keeps it usable after the table entry is replaced further
    // down.
    const auto record = registry.factories.at(L"test.dll@Thing");
    EXPECT_EQ(record->create(), &object);
    record->release(&object);
    EXPECT_EQ(released, &object);
    // Calling the record directly does not enter the object in the registry's list of live
    // objects.
    EXPECT_TRUE(registry.liveObjects.empty());

    // A new registration replaces the record; holders of the old one keep it.
    EXPECT_TRUE(registry.registerFactory(L"test.dll@Thing", [] { return nullptr; }, [](void*) {}));
    EXPECT_NE(registry.factories.at(L"test.dll@Thing"), record);
    EXPECT_EQ(record->create(), &object);

    // Both functions are required, and a refused registration must not leave its name in the
    // table.
    EXPECT_FALSE(registry.registerFactory(L"test.dll@NoCreate", nullptr, [](void*) {}));
    EXPECT_FALSE(registry.registerFactory(L"test.dll@NoRelease", [] { return nullptr; }, nullptr));
    EXPECT_EQ(registry.factoryNames(), std::vector<std::wstring> { L"test.dll@Thing" });
    EXPECT_FALSE(registry.hasFactory(L"TEST.dll@Thing")); // exact names
    EXPECT_TRUE(registry.unregisterFactory(L"test.dll@Thing"));
    EXPECT_FALSE(registry.unregisterFactory(L"test.dll@Thing"));
    EXPECT_TRUE(registry.factories.empty());
}

TEST(Nuvola, ConcurrentRegistrations)
{
    Nuvola registry;
    std::vector<std::thread> threads;
    // 4 threads with 50 names each, such as "m3.dll@49", make 200 distinct entries; an insertion
    // lost in a race would lower the count.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&registry, t] {
            for (int i = 0; i < 50; ++i)
                registry.registerFactory(L"m" + std::to_wstring(t) + L".dll@" + std::to_wstring(i),
                                         [] { return nullptr; }, [](void*) {});
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(registry.factoryNames().size(), 200u);
}
