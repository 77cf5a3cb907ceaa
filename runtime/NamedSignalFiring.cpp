#include "NamedSignalFiring.h"

#include "NamedSignal.h"
#include "SignalManager2.h"
#include "SignalSlot.h"
#include "SingletonT.h"

#include <atomic>
#include <memory>
#include <mutex>

void fireNamedSignal(std::string name)
{
    boost::shared_ptr<Framework::SignalManager2>& manager =
        SingletonT<Framework::SignalManager2>::getInstance();
    // Without a manager there is nobody to tell.
    if (!manager)
        return;
    manager->fire(name);
}

// The manager's mutex covers only the lookup; the listeners run after it, so
// they may fire signals or connect and disconnect slots themselves.
void Framework::SignalManager2::fire(std::string name)
{
    std::shared_ptr<NamedSignal> signal;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_signals.find(name);
        if (it == m_signals.end())
            return;
        signal = it->second.signal.lock();
    }
    if (signal)
        signal->invokeSlots();
}

// Walks a snapshot of the slot list: whoever changes the slots puts a new list
// in place, so the walk sees the slots as they were when it began.
void Framework::NamedSignal::invokeSlots()
{
    if (!m_enabled)
        return;
    std::shared_ptr<SlotList> snapshot = std::atomic_load_explicit(&m_slots, std::memory_order_acquire);
    if (!snapshot)
        return;
    for (const auto& entry : *snapshot) {
        std::shared_ptr<SignalSlot> slot = entry.slot.lock();
        if (slot && slot->m_connected && slot->m_listener)
            slot->m_listener();
    }
}
