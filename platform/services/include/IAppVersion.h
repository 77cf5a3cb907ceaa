#pragma once

#include "HovServicesApi.h"

#include <cstdint>
#include <string>

namespace HovUtils {

// The application's version service ("hovutils.dll@AppVersion").
class HOVSERVICES_API IAppVersion {
public:
    virtual ~IAppVersion() = default;
    // The product version, e.g. "1.0.0.0".
    virtual const std::wstring& getVersion() = 0;
    // The user agent browsers send; the reference stays valid while the object lives.
    virtual const std::wstring& getUserAgent() = 0;
    // 0 release, 1 debug.
    virtual int32_t getBuildType() = 0;
};

} // namespace HovUtils
