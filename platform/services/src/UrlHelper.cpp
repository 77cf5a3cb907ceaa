/*
 * Checks the scheme syntax of a URL itself and leaves the other two questions to the rules in the
 * service settings. Creation and destruction are reported to the object counts.
 */
#include "UrlHelper.h"

#include "ServiceSettings.h"

#include <cctype>

namespace HovServices {

UrlHelper::UrlHelper()
{
    noteCreated(kUrlHelper);
}

UrlHelper::~UrlHelper()
{
    noteReleased(kUrlHelper);
}

bool UrlHelper::isValidUrl(const std::string& url)
{
    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), then ':'
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    // The cast matters for UTF-8 bytes above 127, since isalpha is undefined for negative values.
    // "a+1:x" passes, while "1a:x" stops here.
    if (!std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

bool UrlHelper::isInternalUrl(const std::string& url)
{
    // The namespace qualifier is needed: the bare name would find this member and recurse.
    return HovServices::isInternalUrl(url);
}

bool UrlHelper::keepsPendingQueries(const std::string& url)
{
    return HovServices::keepsPendingQueries(url);
}

} // namespace HovServices
