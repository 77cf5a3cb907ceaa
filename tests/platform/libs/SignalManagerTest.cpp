/*
 * Exercises named signals whose slot lists are replaced as a whole instead of edited, so a firing
 * can walk one list while other threads connect and disconnect. Ownership lies with the callers:
 * the manager refers weakly to signals and a list refers weakly to slots, so dropping the returned
 * pointer ends either one. The walk helper plays the part of a firing and reads the members
 * directly.
 */
#include "SignalManager2.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using Framework::NamedSignal;
using Framework::SignalManager2;
using Framework::SignalSlot;

namespace {

// Walks a signal the way a firing does: enabled flag, acquire-load of the
// list, weak slot references, connected flag, listener.
int walk(NamedSignal& signal)
{
    if (!signal.m_enabled)
        return 0;
    // Holding the shared pointer keeps this list alive to the end of the loop, even if a writer
    // puts a new one in place.
    const auto snapshot = std::atomic_load_explicit(&signal.m_slots, std::memory_order_acquire);
    int called = 0;
    for (const auto& entry : *snapshot) {
        // The lock keeps the slot alive while its listener runs. The connected flag is needed as
        // well, because a disconnected slot can still be in an older list that is being walked.
        if (const auto slot = entry.slot.lock(); slot && slot->m_connected) {
            slot->m_listener();
            ++called;
        }
    }
    return called;
}

} // namespace

TEST(SignalManager2, SingletonIsOneLiveManager)
{
    auto& first = SingletonT<SignalManager2>::getInstance();
    ASSERT_TRUE(first);
    // Compares the addresses of the returned references, so it must be the same pointer object and
    // not merely an equal one.
    EXPECT_EQ(&SingletonT<SignalManager2>::getInstance(), &first);
}

TEST(SignalManager2, TableRefersToSignalsWeakly)
{
    SignalManager2 manager;
    auto signal = manager.createSignal("CefHandlerReset");
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal->name(), "CefHandlerReset");
    EXPECT_EQ(manager.createSignal("CefHandlerReset"), signal);
    EXPECT_EQ(manager.getSignal("CefHandlerReset"), signal);
    EXPECT_FALSE(manager.getSignal("cefhandlerreset")); // names are case sensitive

    // Drops the last owner; the table entry stays, but its weak reference has expired.
    signal.reset();
    {
        // The table is read directly, so the test takes its mutex, and gives it up before calling
        // the manager again.
        std::lock_guard<std::mutex> lock(manager.m_mutex);
        ASSERT_EQ(manager.m_signals.count("CefHandlerReset"), 1u);
        EXPECT_TRUE(manager.m_signals.at("CefHandlerReset").signal.expired());
    }
    EXPECT_FALSE(manager.getSignal("CefHandlerReset"));
    EXPECT_FALSE(manager.connect("CefHandlerReset", [] {}));
    // A leftover entry does not block its name: a new signal can be created under it.
    auto again = manager.createSignal("CefHandlerReset");
    EXPECT_TRUE(again);
    EXPECT_TRUE(manager.removeSignal("CefHandlerReset"));
    EXPECT_FALSE(manager.getSignal("CefHandlerReset"));
}

TEST(SignalManager2, ConnectAndDisconnectPutNewListsInPlace)
{
    SignalManager2 manager;
    auto signal = manager.createSignal("Changed");
    int calls = 0;
    // Kept to show that connecting builds another list and leaves this one empty.
    const auto empty = signal->snapshot();
    auto slot = manager.connect("Changed", [&] { ++calls; });
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot->isConnected());
    const auto withSlot = signal->snapshot();
    EXPECT_NE(withSlot, empty);
    EXPECT_TRUE(empty->empty()); // the old snapshot is unchanged
    ASSERT_EQ(withSlot->size(), 1u);
    EXPECT_EQ(withSlot->front().slot.lock(), slot);
    EXPECT_EQ(walk(*signal), 1);

    EXPECT_TRUE(manager.disconnect("Changed", slot));
    EXPECT_FALSE(slot->isConnected());
    EXPECT_TRUE(signal->snapshot()->empty());
    EXPECT_EQ(withSlot->size(), 1u); // still the list a firing may be walking
    EXPECT_EQ(walk(*signal), 0);
    EXPECT_EQ(calls, 1);
    // The slot has already left the list, so a second disconnect reports false.
    EXPECT_FALSE(signal->disconnect(slot));
}

TEST(SignalManager2, ListKeepsOrderDropsGoneSlotsAndRefusesEmptyListeners)
{
    SignalManager2 manager;
    auto signal = manager.createSignal("Ordered");
    std::vector<int> order;
    auto one = signal->connect([&] { order.push_back(1); });
    auto two = signal->connect([&] { order.push_back(2); });
    auto three = signal->connect([&] { order.push_back(3); });
    EXPECT_FALSE(signal->connect(nullptr));
    // Nothing else owns the slot, so it is gone at once, while its entry stays in the list until
    // the next change.
    two.reset();
    EXPECT_EQ(walk(*signal), 2);
    EXPECT_EQ(order, (std::vector<int> { 1, 3 }));

    // The list held one, the gone two, and three; the new one holds one, three and four.
    auto four = signal->connect([&] { order.push_back(4); });
    EXPECT_EQ(signal->snapshot()->size(), 3u); // the gone slot is left out of the new list

    EXPECT_TRUE(manager.setEnabled("Ordered", false));
    EXPECT_FALSE(signal->isEnabled());
    EXPECT_EQ(walk(*signal), 0);
    signal->setEnabled(true);
    EXPECT_EQ(walk(*signal), 3);
    EXPECT_FALSE(manager.setEnabled("Missing", true));
}

TEST(SignalManager2, ConcurrentChangesWhileWalking)
{
    SignalManager2 manager;
    auto signal = manager.createSignal("Busy");
    std::atomic<bool> stop { false };
    std::atomic<int> calls { 0 };
    // The result must be kept in a variable, or the slot would expire at once and never be called.
    auto keeper = signal->connect([&] { ++calls; });
    std::thread walker([&] {
        while (!stop)
            walk(*signal);
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t)
        writers.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                auto slot = manager.connect("Busy", [&] { ++calls; });
                // Turns the signal off at i = 0, 7, 14 and so on, so the walker meets both states.
                manager.setEnabled("Busy", i % 7 != 0);
                manager.disconnect("Busy", slot);
            }
        });
    for (auto& writer : writers)
        writer.join();
    stop = true;
    walker.join();
    signal->setEnabled(true);
    // Each of the 600 connects has its own disconnect, so only the keeper may remain. A change
    // lost between two writers would leave an extra entry or drop the keeper. The number of calls
    // depends on timing and is not checked.
    ASSERT_EQ(signal->snapshot()->size(), 1u);
    EXPECT_EQ(signal->snapshot()->front().slot.lock(), keeper);
}
