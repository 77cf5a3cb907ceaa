#pragma once

#include "hovservicesettings_export.h"

#include <cstdint>
#include <functional>
#include <string>

// What the service modules ("hovutils.dll", "hovconfigmanager.dll") answer,
// set in-process by a test or the host application, before a module is loaded
// or at any time after. Every function is safe from any thread.
namespace HovServices {

using UrlRule = std::function<bool(const std::string& url)>;

// Names of the services, for the object counts.
inline constexpr const char* kAppVersion = "AppVersion";
inline constexpr const char* kUrlHelper = "UrlHelper";
inline constexpr const char* kHovConfig = "HovConfig";

// Version service. Defaults: the user agent below, build type 0 (release),
// version "1.0.0.0".
HOVSERVICESETTINGS_EXPORT std::wstring defaultUserAgent();
HOVSERVICESETTINGS_EXPORT void setUserAgent(const std::wstring& userAgent);
HOVSERVICESETTINGS_EXPORT std::wstring userAgent();
HOVSERVICESETTINGS_EXPORT void setBuildType(int32_t buildType);
HOVSERVICESETTINGS_EXPORT int32_t buildType();
HOVSERVICESETTINGS_EXPORT void setVersion(const std::wstring& version);
HOVSERVICESETTINGS_EXPORT std::wstring version();

// Configuration service. Default: no item is set, so getBool leaves the value
// untouched and returns false.
HOVSERVICESETTINGS_EXPORT void setConfigBool(int item, bool value);
HOVSERVICESETTINGS_EXPORT void clearConfigBool(int item);
HOVSERVICESETTINGS_EXPORT void clearConfig();
// What IHovConfig::getBool answers: fills *value and returns true when the item is set.
HOVSERVICESETTINGS_EXPORT bool configBool(int item, bool* value);

// URL service. Defaults: every URL is internal; no URL keeps pending queries.
// An empty rule restores the default. Rules run on the caller's thread, with
// no lock of the settings held.
HOVSERVICESETTINGS_EXPORT void setInternalUrlRule(UrlRule rule);
HOVSERVICESETTINGS_EXPORT void setKeepsPendingQueriesRule(UrlRule rule);
HOVSERVICESETTINGS_EXPORT bool isInternalUrl(const std::string& url);
HOVSERVICESETTINGS_EXPORT bool keepsPendingQueries(const std::string& url);
// How many times the URL service was asked, over both questions.
HOVSERVICESETTINGS_EXPORT int urlQuestions();

// Object counts of a service (kAppVersion, kUrlHelper, kHovConfig; another
// name counts nothing and reads 0). The modules' create and release functions
// report here.
HOVSERVICESETTINGS_EXPORT int liveObjects(const std::string& which);
HOVSERVICESETTINGS_EXPORT int createdCount(const std::string& which);
HOVSERVICESETTINGS_EXPORT int releasedCount(const std::string& which);
HOVSERVICESETTINGS_EXPORT void noteCreated(const char* which);
HOVSERVICESETTINGS_EXPORT void noteReleased(const char* which);

// Back to the defaults; the counts start again from zero (reset while objects
// are alive and their later release makes liveObjects negative).
HOVSERVICESETTINGS_EXPORT void reset();

} // namespace HovServices
