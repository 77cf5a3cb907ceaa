/*
 * Looks signals up by name in one table under m_mutex and passes listener and enable requests on
 * to the signal found. Table entries hold weak references, so each lookup has to lock one and
 * treats a failed lock like a missing name. Entries of dead signals stay in the map until
 * createSignal reuses them or removeSignal erases them.
 */
#include "SignalManager2.h"

#include <utility>

namespace Framework {

std::shared_ptr<NamedSignal> SignalManager2::createSignal(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Inserts an empty entry for an unknown name; its weak reference then fails to lock, just like
    // that of a signal that has gone, so both cases continue below.
    SignalEntry& entry = m_signals[name];
    if (auto live = entry.signal.lock())
        return live;
    auto signal = std::make_shared<NamedSignal>(name);
    entry.name = name;
    entry.signal = signal;
    return signal;
}

std::shared_ptr<NamedSignal> SignalManager2::getSignal(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_signals.find(name);
    return it == m_signals.end() ? nullptr : it->second.signal.lock();
}

bool SignalManager2::removeSignal(const std::string& name)
{
    std::shared_ptr<NamedSignal> dropped; // released after the unlock
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_signals.find(name);
    if (it == m_signals.end())
        return false;
    // If the owners let go meanwhile, this is the last reference, and the signal is then destroyed
    // outside m_mutex.
    dropped = it->second.signal.lock();
    m_signals.erase(it);
    return true;
}

std::shared_ptr<SignalSlot> SignalManager2::connect(const std::string& name, std::function<void()> listener)
{
    // The strong reference keeps the signal alive during the call, and m_mutex is already released
    // when the signal takes its own lock.
    const auto signal = getSignal(name);
    return signal ? signal->connect(std::move(listener)) : nullptr;
}

bool SignalManager2::disconnect(const std::string& name, const std::shared_ptr<SignalSlot>& slot)
{
    const auto signal = getSignal(name);
    return signal && signal->disconnect(slot);
}

bool SignalManager2::setEnabled(const std::string& name, bool enabled)
{
    const auto signal = getSignal(name);
    if (!signal)
        return false;
    signal->setEnabled(enabled);
    return true;
}

std::vector<std::string> SignalManager2::signalNames()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> names;
    for (const auto& item : m_signals)
        if (!item.second.signal.expired())
            names.push_back(item.first);
    return names;
}

} // namespace Framework

template <>
boost::shared_ptr<Framework::SignalManager2>& SingletonT<Framework::SignalManager2>::getInstance()
{
    // Never destroyed, so the manager is still there while the process exits.
    static boost::shared_ptr<Framework::SignalManager2>* instance =
        new boost::shared_ptr<Framework::SignalManager2>(boost::make_shared<Framework::SignalManager2>());
    return *instance;
}
