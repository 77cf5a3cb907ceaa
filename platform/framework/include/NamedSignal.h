#pragma once

#include "hovframework_export.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace Framework {

class SignalSlot;

// A signal without arguments that listeners connect to. The slot list is never
// changed in place: connecting and disconnecting build a new list and put it in
// place with an atomic store (release), so a firing that loaded the list
// (acquire) walks a snapshot nobody changes.
class HOVFRAMEWORK_EXPORT NamedSignal {
public:
    struct SlotEntry {
        std::uint64_t id;
        std::weak_ptr<SignalSlot> slot;
    };
    using SlotList = std::list<SlotEntry>;

    explicit NamedSignal(std::string name);
    NamedSignal(const NamedSignal&) = delete;
    NamedSignal& operator=(const NamedSignal&) = delete;

    // Calls every connected listener in list order. Defined by the library
    // that fires signals, not by the framework.
    void invokeSlots();

    // Management. connect returns the slot the caller keeps, or null for an
    // empty listener; each call puts a new list in place.
    std::shared_ptr<SignalSlot> connect(std::function<void()> listener);
    // Clears the slot's connected flag and puts a list without it in place.
    // Returns whether the slot was in the list.
    bool disconnect(const std::shared_ptr<SignalSlot>& slot);
    void setEnabled(bool enabled);
    bool isEnabled() const;
    // The list now in place (the same object until the next change).
    std::shared_ptr<const SlotList> snapshot() const;
    const std::string& name() const;

    // Read without a lock while firing.
    std::atomic<bool> m_enabled { true };
    const std::string m_name;
    // Serialises the writers' copy-change-store of the slot list.
    std::mutex m_writeMutex;
    std::uint64_t m_nextId = 1;
    // Read and written only with std::atomic_load_explicit/std::atomic_store_explicit.
    std::shared_ptr<SlotList> m_slots;
};

} // namespace Framework
