// Registers the factories of "hovutils.dll" with the object registry while the
// module loads.

#include "AppVersion.h"
#include "Nuvola.h"
#include "UrlHelper.h"

namespace {

template <class Interface, class Object>
void registerService(const wchar_t* name)
{
    Framework::GetNuvola()->registerFactory(
        name,
        [] { return static_cast<void*>(static_cast<Interface*>(new Object)); },
        [](void* object) { delete static_cast<Interface*>(object); });
}

struct Registration {
    Registration()
    {
        registerService<HovUtils::IAppVersion, HovServices::AppVersion>(L"hovutils.dll@AppVersion");
        registerService<HovUtils::IUrlHelper, HovServices::UrlHelper>(L"hovutils.dll@UrlHelper");
    }
};

const Registration registration;

} // namespace
