/*
 * Each getter hands a fixed name to one template that asks the registry for the object. Nothing is
 * cached here, so every call is a new lookup.
 */
#include "MakerServices.h"

#include "NuvolaLookup.h"

namespace {

// The registry casts to T without a check, so each name must be paired with the interface its
// object really has.
template <class T>
std::shared_ptr<T> lookUp(const wchar_t* name)
{
    std::shared_ptr<Framework::Nuvola> registry = Framework::GetNuvola();
    // Without a registry nothing provides the object.
    if (!registry)
        return std::shared_ptr<T>();
    return registry->GetObject<T>(name);
}

} // namespace

std::shared_ptr<HovUtils::IAppVersion> GetAppVersion()
{
    return lookUp<HovUtils::IAppVersion>(L"hovutils.dll@AppVersion");
}

std::shared_ptr<Config::IHovConfig> GetHovConfig()
{
    return lookUp<Config::IHovConfig>(L"hovconfigmanager.dll@HovConfig");
}

std::shared_ptr<HovUtils::IUrlHelper> GetUrlHelper()
{
    return lookUp<HovUtils::IUrlHelper>(L"hovutils.dll@UrlHelper");
}
