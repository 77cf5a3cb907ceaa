#pragma once

#include "hovframework_export.h"

#include <atomic>
#include <functional>

namespace Framework {

// One listener connected to a NamedSignal. Whoever connects keeps the slot
// (the signal's list refers to it weakly); dropping it ends the connection.
class HOVFRAMEWORK_EXPORT SignalSlot {
public:
    explicit SignalSlot(std::function<void()> listener);
    SignalSlot(const SignalSlot&) = delete;
    SignalSlot& operator=(const SignalSlot&) = delete;

    bool isConnected() const;

    // Cleared by NamedSignal::disconnect; read without a lock while firing.
    std::atomic<bool> m_connected { true };
    // Set once at construction, never changed.
    const std::function<void()> m_listener;
};

} // namespace Framework
