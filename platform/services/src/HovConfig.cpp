/*
 * Passes boolean lookups to the service settings, reports every text item as unset, and counts its
 * instances.
 */
#include "HovConfig.h"

#include "ServiceSettings.h"

namespace HovServices {

HovConfig::HovConfig()
{
    noteCreated(kHovConfig);
}

HovConfig::~HovConfig()
{
    noteReleased(kHovConfig);
}

bool HovConfig::getString(int, std::wstring*)
{
    return false;
}

bool HovConfig::getBool(int item, bool* value)
{
    return configBool(item, value);
}

} // namespace HovServices
