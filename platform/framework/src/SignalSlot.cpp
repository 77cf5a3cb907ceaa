/*
 * Stores the listener and reports the connection flag, which starts out true.
 */
#include "SignalSlot.h"

#include <utility>

namespace Framework {

SignalSlot::SignalSlot(std::function<void()> listener)
    : m_listener(std::move(listener))
{
}

bool SignalSlot::isConnected() const
{
    return m_connected.load();
}

} // namespace Framework
