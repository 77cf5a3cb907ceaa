/*
 * Answers version questions from the current service settings and reports its own creation and
 * destruction to their counts.
 */
#include "AppVersion.h"

#include "ServiceSettings.h"

namespace HovServices {

AppVersion::AppVersion()
{
    noteCreated(kAppVersion);
}

AppVersion::~AppVersion()
{
    noteReleased(kAppVersion);
}

const std::wstring& AppVersion::getVersion()
{
    return keep(m_versions, version());
}

const std::wstring& AppVersion::getUserAgent()
{
    return keep(m_userAgents, userAgent());
}

int32_t AppVersion::getBuildType()
{
    return buildType();
}

const std::wstring& AppVersion::keep(std::list<std::wstring>& texts, std::wstring current)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the newest text is compared, so settings A, B, A leave three nodes; list nodes do not
    // move when others are added.
    if (texts.empty() || texts.back() != current)
        texts.push_back(std::move(current));
    return texts.back();
}

} // namespace HovServices
