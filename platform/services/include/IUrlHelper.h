#pragma once

#include "HovServicesApi.h"

#include <string>

namespace HovUtils {

// The URL service ("hovutils.dll@UrlHelper"); URLs are UTF-8.
class HOVSERVICES_API IUrlHelper {
public:
    virtual ~IUrlHelper() = default;
    // Whether the text has the form "scheme:rest" with a non-empty scheme.
    virtual bool isValidUrl(const std::string& url) = 0;
    // False: the URL is to be opened outside the browser.
    virtual bool isInternalUrl(const std::string& url) = 0;
    // True: a navigation to the URL leaves the page's pending queries pending.
    virtual bool keepsPendingQueries(const std::string& url) = 0;
};

} // namespace HovUtils
