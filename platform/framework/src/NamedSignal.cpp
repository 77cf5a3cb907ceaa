/*
 * Keeps a signal's listeners as a list that is not modified once it has been published. Connecting
 * and disconnecting build a replacement list under m_writeMutex and publish it with a release
 * store. A snapshot takes the current list with an acquire load and without that mutex, so whoever
 * walks a snapshot does not see it change.
 */
#include "NamedSignal.h"

#include "SignalSlot.h"

#include <utility>

namespace Framework {

NamedSignal::NamedSignal(std::string name)
    : m_name(std::move(name))
    , m_slots(std::make_shared<SlotList>())
{
}

std::shared_ptr<SignalSlot> NamedSignal::connect(std::function<void()> listener)
{
    if (!listener)
        return nullptr; // firing relies on every connected slot having a listener
    auto slot = std::make_shared<SignalSlot>(std::move(listener));
    std::lock_guard<std::mutex> lock(m_writeMutex);
    auto current = std::atomic_load_explicit(&m_slots, std::memory_order_acquire);
    auto next = std::make_shared<SlotList>();
    // Entries whose slot has been dropped by its owners are left behind here, so connecting also
    // prunes the list.
    for (const SlotEntry& entry : *current)
        if (!entry.slot.expired())
            next->push_back(entry);
    next->push_back(SlotEntry { m_nextId++, slot });
    std::atomic_store_explicit(&m_slots, std::move(next), std::memory_order_release);
    return slot;
}

bool NamedSignal::disconnect(const std::shared_ptr<SignalSlot>& slot)
{
    if (!slot)
        return false;
    // Cleared before the new list is published, because a firing may still be walking an older
    // snapshot that holds this slot.
    slot->m_connected.store(false);
    std::lock_guard<std::mutex> lock(m_writeMutex);
    auto current = std::atomic_load_explicit(&m_slots, std::memory_order_acquire);
    auto next = std::make_shared<SlotList>();
    bool found = false;
    for (const SlotEntry& entry : *current) {
        const auto held = entry.slot.lock();
        if (held == slot)
            found = true;
        else if (held)
            next->push_back(entry);
    }
    std::atomic_store_explicit(&m_slots, std::move(next), std::memory_order_release);
    return found;
}

void NamedSignal::setEnabled(bool enabled)
{
    m_enabled.store(enabled);
}

bool NamedSignal::isEnabled() const
{
    return m_enabled.load();
}

std::shared_ptr<const NamedSignal::SlotList> NamedSignal::snapshot() const
{
    return std::atomic_load_explicit(&m_slots, std::memory_order_acquire);
}

const std::string& NamedSignal::name() const
{
    return m_name;
}

} // namespace Framework
