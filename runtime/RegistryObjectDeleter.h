#pragma once

#include "Nuvola.h"

#include <memory>
#include <mutex>
#include <string>

// The deleter of every object that the registry lookup hands out: when the last
// holder drops the object, its name leaves the live table and the object goes
// back to the factory that made it. The factory record is kept alive as long
// as the object. The registry must outlive every object it hands out.
template <class T>
struct RegistryObjectDeleter {
    Framework::Nuvola* registry;
    std::shared_ptr<Framework::Nuvola::Factory> factory;
    std::wstring name;

    void operator()(T* object) const
    {
        {
            std::lock_guard<std::mutex> lock(registry->mutex);
            registry->liveObjects.erase(name);
        }
        if (factory && factory->release)
            factory->release(object);
    }
};
