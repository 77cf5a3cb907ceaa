#include "Nuvola.h"

#include <utility>

namespace Framework {

bool Nuvola::registerFactory(const std::wstring& name, std::function<void*()> create,
                             std::function<void(void*)> release)
{
    if (!create || !release)
        return false;
    auto record = std::make_shared<Factory>(Factory { std::move(create), std::move(release) });
    std::shared_ptr<Factory> replaced; // dropped after the unlock
    std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<Factory>& slot = factories[name];
    replaced = std::move(slot);
    slot = std::move(record);
    return true;
}

bool Nuvola::unregisterFactory(const std::wstring& name)
{
    std::shared_ptr<Factory> removed; // dropped after the unlock
    std::lock_guard<std::mutex> lock(mutex);
    const auto it = factories.find(name);
    if (it == factories.end())
        return false;
    removed = std::move(it->second);
    factories.erase(it);
    return true;
}

bool Nuvola::hasFactory(const std::wstring& name)
{
    std::lock_guard<std::mutex> lock(mutex);
    return factories.count(name) != 0;
}

std::vector<std::wstring> Nuvola::factoryNames()
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::wstring> names;
    for (const auto& item : factories)
        names.push_back(item.first);
    return names;
}

std::shared_ptr<Nuvola> GetNuvola()
{
    // Never destroyed: objects handed out keep a plain pointer to the registry
    // and may be dropped while the process exits.
    static std::shared_ptr<Nuvola>* registry = new std::shared_ptr<Nuvola>(std::make_shared<Nuvola>());
    return *registry;
}

} // namespace Framework
