#pragma once

#include "IUrlHelper.h"

namespace HovServices {

// The URL service of "hovutils.dll"; answers from the service settings' rules.
class UrlHelper : public HovUtils::IUrlHelper {
public:
    UrlHelper();
    ~UrlHelper() override;

    bool isValidUrl(const std::string& url) override;
    bool isInternalUrl(const std::string& url) override;
    bool keepsPendingQueries(const std::string& url) override;
};

} // namespace HovServices
