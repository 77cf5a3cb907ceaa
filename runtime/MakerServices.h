#pragma once

#include "IAppVersion.h"
#include "IHovConfig.h"
#include "IUrlHelper.h"

#include <memory>

// The maker's service objects, looked up by name in the object registry
// ("hovutils.dll@AppVersion", "hovconfigmanager.dll@HovConfig",
// "hovutils.dll@UrlHelper"); an empty pointer when nothing provides them.
// Dropping the last reference hands the object back to the registry.
HOV_INTERNAL std::shared_ptr<HovUtils::IAppVersion> GetAppVersion();
HOV_INTERNAL std::shared_ptr<Config::IHovConfig> GetHovConfig();
HOV_INTERNAL std::shared_ptr<HovUtils::IUrlHelper> GetUrlHelper();
