#pragma once

#include "HovServicesApi.h"

#include <string>

namespace Config {

enum ConfigItem : int {
    DisableCefProxySetting = 5016,
};

// The configuration service ("hovconfigmanager.dll@HovConfig").
class HOVSERVICES_API IHovConfig {
public:
    virtual ~IHovConfig() = default;
    // Fills the text value of an item; false (value untouched) when the item is not set.
    virtual bool getString(int item, std::wstring* value) = 0;
    // Fills the boolean value of an item; false (value untouched) when the item is not set.
    virtual bool getBool(int item, bool* value) = 0;
};

} // namespace Config
