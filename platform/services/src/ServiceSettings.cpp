/*
 * Holds the process-wide settings from which the service objects answer, and counts how many of
 * those objects were created and released. Plain values are read and written under one mutex and
 * handed out as copies. URL questions go through askRule, which checks an atomic flag first and
 * runs a rule only after unlocking. Object counts are atomics found by service name, and reset
 * puts settings and counts back to their starting values.
 */
#include "ServiceSettings.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

namespace HovServices {

namespace {

// Object counts of one service, kept without the settings' lock: every
// object's creation and release reports here.
struct Counts {
    std::atomic<int> created{0};
    std::atomic<int> released{0};
};

// The position of a name here is also its index into State::counts, so kServiceCount must equal
// the number of entries.
const char* const kServices[] = {kAppVersion, kUrlHelper, kHovConfig};
const int kServiceCount = 3;

struct State {
    std::mutex mutex;
    std::wstring userAgent = defaultUserAgent();
    int32_t buildType = 0;
    std::wstring version = L"1.0.0.0";
    // An item missing from the map is unset, which differs from an item stored as false.
    std::map<int, bool> configBools;
    UrlRule internalRule;
    UrlRule keepsPendingRule;
    // Whether each rule is set, readable without the mutex: a question with
    // no rule set is answered from the default without locking.
    std::atomic<bool> internalRuleSet{false};
    std::atomic<bool> keepsPendingRuleSet{false};
    std::atomic<int> urlQuestions{0};
    Counts counts[kServiceCount];
};

// Built on the first call, so it is ready even for callers that run during static initialisation.
State& state()
{
    static State* instance = new State; // never destroyed: modules may report while the process exits
    return *instance;
}

// The counts of a service name; null for another name.
Counts* countsOf(const char* which)
{
    for (int i = 0; i < kServiceCount; ++i) {
        // Equal pointers skip the text comparison; strcmp finds the same name held at another
        // address, such as one from a std::string.
        if (which == kServices[i] || std::strcmp(which, kServices[i]) == 0)
            return &state().counts[i];
    }
    return nullptr;
}

// The member pointers pick a rule and its matching flag, so both URL questions share this path.
bool askRule(UrlRule State::*which, std::atomic<bool> State::*isSet, const std::string& url, bool fallback)
{
    State& s = state();
    s.urlQuestions.fetch_add(1, std::memory_order_relaxed);
    if (!(s.*isSet).load(std::memory_order_acquire))
        return fallback;
    UrlRule rule;
    {
        // The rule is copied here and called after the unlock, so it may itself use the settings
        // without deadlocking; a rule just replaced can still finish a call.
        std::lock_guard<std::mutex> lock(s.mutex);
        rule = s.*which;
    }
    // The rule may have been cleared between the flag check and the copy, hence the second test.
    return rule ? rule(url) : fallback;
}

} // namespace

// Must not call state(): it runs while State is being constructed, and again in reset with the
// mutex held.
std::wstring defaultUserAgent()
{
    return L"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
           L"Chrome/49.0.2623.110 Safari/537.36 Kestro/1.0.0.0";
}

void setUserAgent(const std::wstring& userAgent)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().userAgent = userAgent;
}

std::wstring userAgent()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().userAgent;
}

void setBuildType(int32_t buildType)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().buildType = buildType;
}

int32_t buildType()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().buildType;
}

void setVersion(const std::wstring& version)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().version = version;
}

std::wstring version()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().version;
}

void setConfigBool(int item, bool value)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().configBools[item] = value;
}

void clearConfigBool(int item)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().configBools.erase(item);
}

void clearConfig()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().configBools.clear();
}

// After setConfigBool(7, false) this returns true and writes false; for an unset item it returns
// false and leaves *value untouched. A null value also gives false.
bool configBool(int item, bool* value)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    const auto it = state().configBools.find(item);
    if (it == state().configBools.end())
        return false;
    if (value)
        *value = it->second;
    return value != nullptr;
}

void setInternalUrlRule(UrlRule rule)
{
    UrlRule old; // destroyed after the unlock: it may hold anything
    std::lock_guard<std::mutex> lock(state().mutex);
    old = std::move(state().internalRule);
    state().internalRule = std::move(rule);
    // An empty rule stores false, which brings back the default answer.
    state().internalRuleSet.store(static_cast<bool>(state().internalRule), std::memory_order_release);
}

void setKeepsPendingQueriesRule(UrlRule rule)
{
    UrlRule old;
    std::lock_guard<std::mutex> lock(state().mutex);
    old = std::move(state().keepsPendingRule);
    state().keepsPendingRule = std::move(rule);
    state().keepsPendingRuleSet.store(static_cast<bool>(state().keepsPendingRule), std::memory_order_release);
}

bool isInternalUrl(const std::string& url)
{
    return askRule(&State::internalRule, &State::internalRuleSet, url, true);
}

bool keepsPendingQueries(const std::string& url)
{
    return askRule(&State::keepsPendingRule, &State::keepsPendingRuleSet, url, false);
}

int urlQuestions()
{
    return state().urlQuestions.load(std::memory_order_relaxed);
}

int liveObjects(const std::string& which)
{
    const Counts* counts = countsOf(which.c_str());
    return counts ? counts->created.load() - counts->released.load() : 0;
}

int createdCount(const std::string& which)
{
    const Counts* counts = countsOf(which.c_str());
    return counts ? counts->created.load() : 0;
}

int releasedCount(const std::string& which)
{
    const Counts* counts = countsOf(which.c_str());
    return counts ? counts->released.load() : 0;
}

void noteCreated(const char* which)
{
    if (Counts* counts = countsOf(which))
        counts->created.fetch_add(1);
}

void noteReleased(const char* which)
{
    if (Counts* counts = countsOf(which))
        counts->released.fetch_add(1);
}

void reset()
{
    // Declared before the lock so that the old rules are destroyed after the unlock.
    UrlRule internalRule, keepsPendingRule;
    std::lock_guard<std::mutex> lock(state().mutex);
    State& s = state();
    s.userAgent = defaultUserAgent();
    s.buildType = 0;
    s.version = L"1.0.0.0";
    s.configBools.clear();
    internalRule = std::move(s.internalRule);
    keepsPendingRule = std::move(s.keepsPendingRule);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    s.internalRule = nullptr;
    s.keepsPendingRule = nullptr;
    s.internalRuleSet.store(false, std::memory_order_release);
    s.keepsPendingRuleSet.store(false, std::memory_order_release);
    s.urlQuestions.store(0, std::memory_order_relaxed);
    for (Counts& counts : s.counts) {
        // An object created before a reset and released after it makes liveObjects 0 - 1 = -1.
        counts.created.store(0);
        counts.released.store(0);
    }
}

} // namespace HovServices
