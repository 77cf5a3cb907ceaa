#pragma once

#include "IAppVersion.h"

#include <list>
#include <mutex>
#include <string>

namespace HovServices {

// The version service of "hovutils.dll"; answers from the service settings.
class AppVersion : public HovUtils::IAppVersion {
public:
    AppVersion();
    ~AppVersion() override;

    const std::wstring& getVersion() override;
    const std::wstring& getUserAgent() override;
    int32_t getBuildType() override;

private:
    // The texts handed out by reference: a changed setting adds a node, so a
    // reference given earlier stays valid while the object lives.
    const std::wstring& keep(std::list<std::wstring>& texts, std::wstring current);

    std::mutex m_mutex;
    std::list<std::wstring> m_versions;
    std::list<std::wstring> m_userAgents;
};

} // namespace HovServices
