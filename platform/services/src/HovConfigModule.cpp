// Registers the factory of "hovconfigmanager.dll" with the object registry
// while the module loads.

#include "HovConfig.h"
#include "Nuvola.h"

namespace {

struct Registration {
    Registration()
    {
        Framework::GetNuvola()->registerFactory(
            L"hovconfigmanager.dll@HovConfig",
            [] { return static_cast<void*>(static_cast<Config::IHovConfig*>(new HovServices::HovConfig)); },
            [](void* object) { delete static_cast<Config::IHovConfig*>(object); });
    }
};

const Registration registration;

} // namespace
