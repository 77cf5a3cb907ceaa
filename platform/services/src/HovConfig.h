#pragma once

#include "IHovConfig.h"

namespace HovServices {

// The configuration service of "hovconfigmanager.dll"; answers from the
// service settings. No text items are kept.
class HovConfig : public Config::IHovConfig {
public:
    HovConfig();
    ~HovConfig() override;

    bool getString(int item, std::wstring* value) override;
    bool getBool(int item, bool* value) override;
};

} // namespace HovServices
