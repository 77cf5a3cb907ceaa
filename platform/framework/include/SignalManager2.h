#pragma once

#include "hovframework_export.h"
#include "NamedSignal.h"
#include "SignalSlot.h"
#include "SingletonT.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Framework {

// The process's table of named signals. The table refers to each signal
// weakly: whoever creates a signal owns it, and a signal whose owner dropped it
// is not found any more.
class HOVFRAMEWORK_EXPORT SignalManager2 {
public:
    struct SignalEntry {
        std::string name;
        std::weak_ptr<NamedSignal> signal;
    };

    // Guards m_signals.
    std::mutex m_mutex;
    // Signal name (compared byte by byte) to its entry.
    std::map<std::string, SignalEntry> m_signals;

    SignalManager2() = default;
    SignalManager2(const SignalManager2&) = delete;
    SignalManager2& operator=(const SignalManager2&) = delete;

    // Fires the signal of that name. Defined by the library that fires
    // signals, not by the framework.
    void fire(std::string name);

    // Management. createSignal returns the live signal of that name, or makes
    // a new one and enters it (replacing an entry whose signal has gone); the
    // caller owns it.
    std::shared_ptr<NamedSignal> createSignal(const std::string& name);
    // The live signal of that name, or null.
    std::shared_ptr<NamedSignal> getSignal(const std::string& name);
    // Takes the name out of the table; the signal itself lives on with its owners.
    bool removeSignal(const std::string& name);
    // Connects a listener to the live signal of that name; null when there is
    // none or the listener is empty.
    std::shared_ptr<SignalSlot> connect(const std::string& name, std::function<void()> listener);
    bool disconnect(const std::string& name, const std::shared_ptr<SignalSlot>& slot);
    // Enables or disables the live signal of that name; false when there is none.
    bool setEnabled(const std::string& name, bool enabled);
    std::vector<std::string> signalNames();
};

} // namespace Framework

// The process's one manager, shared by every module.
template <>
HOVFRAMEWORK_EXPORT boost::shared_ptr<Framework::SignalManager2>& SingletonT<Framework::SignalManager2>::getInstance();
