/*
 * Holds the answers of the service modules in one State object, created on first use and guarded
 * by a single mutex. Setters and getters lock it briefly and copy values in or out, so no
 * reference to guarded data leaves this code. URL questions copy the rule under the lock and run
 * it afterwards. Object counts are kept per service name and fed by the services' constructors and
 * destructors.
 */
#include "ServiceSettings.h"

#include <map>
#include <mutex>

namespace HovServices {

namespace {

struct Counts {
    int created = 0;
    int released = 0;
};

struct State {
    std::mutex mutex;
    // Runs while the static State is still being built, so defaultUserAgent must not call state()
    // or take its mutex.
    std::wstring userAgent = defaultUserAgent();
    int32_t buildType = 0;
    std::wstring version = L"1.0.0.0";
    std::map<int, bool> configBools;
    UrlRule internalRule;
    UrlRule keepsPendingRule;
    int urlQuestions = 0;
    std::map<std::string, Counts> counts;
};

State& state()
{
    static State* instance = new State; // never destroyed: modules may report while the process exits
    return *instance;
}

// Keeps other names out of the counts table; the count readers then find no entry for them and
// return 0.
bool known(const std::string& which)
{
    return which == kAppVersion || which == kUrlHelper || which == kHovConfig;
}

// Takes a pointer to the State member so that both questions share one path. The question is
// counted even when no rule is set and the fallback answers: two isInternalUrl calls and one
// keepsPendingQueries call add 3.
bool askRule(UrlRule State::*which, const std::string& url, bool fallback)
{
    UrlRule rule;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        ++s.urlQuestions;
        // Copied so that the rule can run after the unlock; a rule may therefore call the settings
        // functions itself, and replacing it meanwhile does not destroy the copy in use.
        rule = s.*which;
    }
    return rule ? rule(url) : fallback;
}

} // namespace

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

bool configBool(int item, bool* value)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    const auto it = state().configBools.find(item);
    if (it == state().configBools.end())
        return false;
    if (value)
        *value = it->second;
    // A null pointer gives false even for an item that is set, so true always means that the value
    // was filled.
    return value != nullptr;
}

void setInternalUrlRule(UrlRule rule)
{
    UrlRule old; // destroyed after the unlock: it may hold anything
    std::lock_guard<std::mutex> lock(state().mutex);
    old = std::move(state().internalRule);
    state().internalRule = std::move(rule);
}

void setKeepsPendingQueriesRule(UrlRule rule)
{
    // Declared before the lock guard, so the previous rule is destroyed only once the mutex is
    // free.
    UrlRule old;
    std::lock_guard<std::mutex> lock(state().mutex);
    old = std::move(state().keepsPendingRule);
    state().keepsPendingRule = std::move(rule);
}

bool isInternalUrl(const std::string& url)
{
    return askRule(&State::internalRule, url, true);
}

bool keepsPendingQueries(const std::string& url)
{
    return askRule(&State::keepsPendingRule, url, false);
}

int urlQuestions()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().urlQuestions;
}

int liveObjects(const std::string& which)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    const auto it = state().counts.find(which);
    // With 3 created and 1 released this gives 2; if reset() runs then and both remaining objects
    // are released later, it gives 0 - 2 = -2.
    return it == state().counts.end() ? 0 : it->second.created - it->second.released;
}

int createdCount(const std::string& which)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    const auto it = state().counts.find(which);
    return it == state().counts.end() ? 0 : it->second.created;
}

int releasedCount(const std::string& which)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    const auto it = state().counts.find(which);
    return it == state().counts.end() ? 0 : it->second.released;
}

void noteCreated(const std::string& which)
{
    if (!known(which))
        return;
    std::lock_guard<std::mutex> lock(state().mutex);
    ++state().counts[which].created;
}

void noteReleased(const std::string& which)
{
    if (!known(which))
        return;
    std::lock_guard<std::mutex> lock(state().mutex);
    ++state().counts[which].released;
}

void reset()
{
    // These outlive the lock guard, so destroying the old rules, and whatever they captured,
    // happens without the mutex held.
    UrlRule internalRule, keepsPendingRule;
    std::lock_guard<std::mutex> lock(state().mutex);
    State& s = state();
    s.userAgent = defaultUserAgent();
    s.buildType = 0;
    s.version = L"1.0.0.0";
    s.configBools.clear();
    internalRule = std::move(s.internalRule);
    keepsPendingRule = std::move(s.keepsPendingRule);
    // A moved-from std::function has an unspecified state; assigning null makes sure that askRule
    // sees no rule and uses the fallback.
    s.internalRule = nullptr;
    s.keepsPendingRule = nullptr;
    s.urlQuestions = 0;
    s.counts.clear();
}

} // namespace HovServices
