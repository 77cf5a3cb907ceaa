// Firing the framework's named signals: lookup, snapshot walk and skipping.
#include "NamedSignalFiring.h"

#include "SignalManager2.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The tests use the shared instance because fireNamedSignal() takes nothing but a name and has to
// find the signal there.
Framework::SignalManager2& manager()
{
    return *SingletonT<Framework::SignalManager2>::getInstance();
}

class SignalFiringTest : public ::testing::Test {
protected:
    // The fixture is the signal's owner: once this pointer is reset the object is gone, though the
    // manager knew its name.
    std::shared_ptr<Framework::NamedSignal> signal = manager().createSignal("TestSignal");
    std::vector<std::string> calls;

    // The caller must keep the returned slot. The signal's list does not own it, so a dropped slot
    // is skipped when firing.
    std::shared_ptr<Framework::SignalSlot> listen(const std::string& tag)
    {
        return signal->connect([this, tag] { calls.push_back(tag); });
    }
};

TEST_F(SignalFiringTest, NameWithoutSignalDoesNothing)
{
    auto slot = listen("a");
    fireNamedSignal("NoSuchSignal");
    fireNamedSignal("testsignal"); // names are compared exactly
    EXPECT_TRUE(calls.empty());
}

TEST_F(SignalFiringTest, SignalWhoseObjectHasGoneDoesNothing)
{
    auto slot = listen("a");
    std::weak_ptr<Framework::NamedSignal> watch = signal;
    signal.reset();
    // Confirms that the manager holds no owning reference; otherwise the firing below would test a
    // live signal.
    ASSERT_TRUE(watch.expired());
    fireNamedSignal("TestSignal");
    EXPECT_TRUE(calls.empty());
}

TEST_F(SignalFiringTest, DisabledSignalCallsNoListener)
{
    auto slot = listen("a");
    signal->setEnabled(false);
    fireNamedSignal("TestSignal");
    EXPECT_TRUE(calls.empty());
    signal->setEnabled(true);
    fireNamedSignal("TestSignal");
    EXPECT_EQ(calls, std::vector<std::string>({"a"}));
}

TEST_F(SignalFiringTest, ListenersRunInOrderSkippingDisconnectedAndGoneSlots)
{
    auto a = listen("a");
    auto b = listen("b");
    auto c = listen("c");
    auto d = listen("d");
    b.reset();                  // its object has gone; the list still names it
    c->m_connected = false;     // disconnected, still in the list in place
    fireNamedSignal("TestSignal");
    EXPECT_EQ(calls, std::vector<std::string>({"a", "d"}));
}

TEST_F(SignalFiringTest, ListenerChangingTheSlotsDoesNotChangeTheWalk)
{
    // Declared outside the listener so that the new slot outlives the call that connects it; a
    // local one would be gone before the second firing.
    std::shared_ptr<Framework::SignalSlot> added;
    std::shared_ptr<Framework::SignalSlot> c;
    auto a = signal->connect([&] {
        calls.push_back("a");
        added = listen("added");   // connects: not walked by this firing
        signal->disconnect(c);     // clears c before the walk reaches it
    });
    auto b = listen("b");
    c = listen("c");
    fireNamedSignal("TestSignal");
    EXPECT_EQ(calls, std::vector<std::string>({"a", "b"}));

    calls.clear();
    // Without this the second firing would connect and disconnect again. Now b and the slot added
    // last time remain, in the order they were connected.
    a.reset();
    fireNamedSignal("TestSignal");
    EXPECT_EQ(calls, std::vector<std::string>({"b", "added"}));
}

TEST_F(SignalFiringTest, ListenerMayFireAnotherSignal)
{
    auto other = manager().createSignal("OtherSignal");
    auto inner = other->connect([this] { calls.push_back("other"); });
    auto a = signal->connect([this] {
        calls.push_back("a");
        fireNamedSignal("OtherSignal");
    });
    fireNamedSignal("TestSignal");
    // Fired again to show that a nested firing leaves the outer signal usable.
    fireNamedSignal("TestSignal");
    EXPECT_EQ(calls, std::vector<std::string>({"a", "other", "a", "other"}));
}

} // namespace
