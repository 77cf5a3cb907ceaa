#pragma once

#include "nuvola_export.h"

// <windows.h> renames GetObject (to GetObjectW under UNICODE); the registry's
// member of that name must be spelt as every caller spells it.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Framework {

// The process-wide object registry: factories by object name
// ("<module file name>@<object name>", compared exactly), filled by the
// providing modules while they load, and the objects last created under each
// name, referred to weakly.
class NUVOLA_EXPORT Nuvola {
public:
    struct Factory {
        // Makes a new object and returns the interface pointer itself.
        std::function<void*()> create;
        // Takes back exactly the pointer create returned.
        std::function<void(void*)> release;
    };

    // Guards both tables.
    std::mutex mutex;
    std::map<std::wstring, std::shared_ptr<Factory>> factories;
    std::map<std::wstring, std::weak_ptr<void>> liveObjects;

    Nuvola() = default;
    Nuvola(const Nuvola&) = delete;
    Nuvola& operator=(const Nuvola&) = delete;

    // Typed lookup and factory lookup (loading the providing module on
    // demand). Defined by the library that looks objects up, not here.
    template <class T>
    std::shared_ptr<T> GetObject(std::wstring name);
    std::shared_ptr<Factory> FindFactory(std::wstring name);

    // What a module calls while it loads. A new record replaces an earlier one
    // of the same name (objects made by the earlier one keep their record).
    // A registration that lacks either function is refused: returns false.
    bool registerFactory(const std::wstring& name, std::function<void*()> create,
                         std::function<void(void*)> release);
    bool unregisterFactory(const std::wstring& name);
    bool hasFactory(const std::wstring& name);
    std::vector<std::wstring> factoryNames();
};

// The one registry of the process: the same object on every call.
NUVOLA_EXPORT std::shared_ptr<Nuvola> GetNuvola();

} // namespace Framework
