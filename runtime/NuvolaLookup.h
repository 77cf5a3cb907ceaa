#pragma once

#include "RegistryObjectDeleter.h"

#include "Nuvola.h"

#include <windows.h>

#include <memory>
#include <mutex>
#include <string>

// Shows the modal "ERROR" box for a module that provides a registry object but
// could not be loaded, with the loader's text for the error code when the
// system has one.
HOV_INTERNAL void ShowModuleLoadError(const std::wstring& moduleName, DWORD errorCode);

// The typed lookup of the maker's object registry. A live object is served from
// the live table; otherwise the factory (its module loaded on demand) makes a
// new one, held by a shared pointer whose deleter hands it back. The registry's
// mutex is held only for the table operations, never while a module loads, an
// object is made or handed back, or a box is shown.
template <class T>
std::shared_ptr<T> Framework::Nuvola::GetObject(std::wstring name)
{
    {
        std::shared_ptr<void> live;
        std::unique_lock<std::mutex> lock(mutex);
        auto it = liveObjects.find(name);
        if (it != liveObjects.end()) {
            live = it->second.lock();
            if (live)
                return std::static_pointer_cast<T>(live);
        }
        lock.unlock();
        // A reference to a null object is dropped only after the unlock.
    }

    std::shared_ptr<Factory> factory = FindFactory(name);
    if (!factory)
        return std::shared_ptr<T>();
    if (!factory->create)
        return std::shared_ptr<T>();

    T* object = static_cast<T*>(factory->create());
    std::shared_ptr<T> result(object, RegistryObjectDeleter<T>{this, factory, name});

    std::lock_guard<std::mutex> lock(mutex);
    liveObjects[name] = std::weak_ptr<void>(std::static_pointer_cast<void>(result));
    return result;
}
