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
//
// A navigation decision looks the URL service up twice and creates and hands
// back one object, so the lookup copies the name only where a copy is kept:
// the first table search also finds a factory that is registered already, so
// the factory lookup (which takes the name by value, and may load a module)
// runs only for a factory not registered yet; the new live-table entry takes
// the name itself, and the deleter keeps the one copy it needs.
template <class T>
std::shared_ptr<T> Framework::Nuvola::GetObject(std::wstring name)
{
    std::shared_ptr<Factory> factory;
    {
        std::shared_ptr<void> live;
        std::unique_lock<std::mutex> lock(mutex);
        auto it = liveObjects.find(name);
        if (it != liveObjects.end()) {
            live = it->second.lock();
            if (live)
                return std::static_pointer_cast<T>(live);
        }
        auto registered = factories.find(name);
        if (registered != factories.end())
            factory = registered->second;
        lock.unlock();
        // A reference to a null object is dropped only after the unlock.
    }

    if (!factory)
        factory = FindFactory(name);
    if (!factory)
        return std::shared_ptr<T>();
    if (!factory->create)
        return std::shared_ptr<T>();

    T* object = static_cast<T*>(factory->create());
    std::shared_ptr<T> result(object, RegistryObjectDeleter<T>{this, std::move(factory), name});

    std::lock_guard<std::mutex> lock(mutex);
    auto entry = liveObjects.lower_bound(name);
    if (entry != liveObjects.end() && entry->first == name)
        entry->second = result;
    else
        liveObjects.emplace_hint(entry, std::move(name), result);
    return result;
}
