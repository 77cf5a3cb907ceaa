#include "HovCefViewSlotCall.h"

#include "HovCefView.h"
#include "HovCefViewGuard.h"

#include <QByteArray>
#include <QMetaMethod>

#include <mutex>
#include <string>
#include <vector>

namespace {

const int kMaxArguments = 5;

// The slots queued so far, by name and argument type names, each with the
// method it resolved to (invalid when HovCefView has no such slot). The library
// queues a handful of slots from a handful of places, so a short list searched
// by comparing texts serves every later call without building, normalising or
// searching a signature again. Entries are never removed; the list stops
// growing at kMaxEntries (further slots are then resolved on every call).
class SlotMethodCache {
public:
    QMetaMethod find(const char* name, const QGenericArgument* args)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const Entry& entry : entries) {
            if (entry.matches(name, args))
                return entry.method;
        }
        const QMetaMethod method = resolve(name, args);
        if (entries.size() < kMaxEntries)
            entries.push_back(Entry(name, args, method));
        return method;
    }

private:
    static const size_t kMaxEntries = 64;

    struct Entry {
        Entry(const char* name, const QGenericArgument* args, QMetaMethod method)
            : name(name), method(method)
        {
            for (int i = 0; i < kMaxArguments && hasArgument(args[i]); ++i)
                types.emplace_back(args[i].name());
        }
        bool matches(const char* otherName, const QGenericArgument* args) const
        {
            if (name != otherName)
                return false;
            for (int i = 0; i < kMaxArguments; ++i) {
                const bool given = hasArgument(args[i]);
                if (static_cast<size_t>(i) == types.size())
                    return !given;
                if (!given || types[i] != args[i].name())
                    return false;
            }
            return true;
        }

        std::string name;
        std::vector<std::string> types;
        QMetaMethod method;
    };

    static bool hasArgument(const QGenericArgument& arg) { return arg.name() && *arg.name(); }

    // The signature as QMetaObject::invokeMethod builds it. A derived class's
    // meta-object holds HovCefView's slots at the same indexes, so the static
    // one finds them without asking the object for its meta-object.
    static QMetaMethod resolve(const char* name, const QGenericArgument* args)
    {
        QByteArray signature(name);
        signature += '(';
        for (int i = 0; i < kMaxArguments && hasArgument(args[i]); ++i) {
            if (i)
                signature += ',';
            signature += args[i].name();
        }
        signature += ')';
        const QMetaObject& meta = HovCefView::staticMetaObject;
        const int index = meta.indexOfMethod(QMetaObject::normalizedSignature(signature.constData()).constData());
        return index < 0 ? QMetaMethod() : meta.method(index);
    }

    std::mutex mutex;
    std::vector<Entry> entries;
};

QMetaMethod viewSlot(const char* name, const QGenericArgument* args)
{
    // Never destroyed: CEF's threads may queue slots while the process exits.
    static SlotMethodCache* cache = new SlotMethodCache;
    return cache->find(name, args);
}

} // namespace

bool queueViewSlot(HovCefViewGuard* guard,
                   const char* name,
                   QGenericArgument val0,
                   QGenericArgument val1,
                   QGenericArgument val2,
                   QGenericArgument val3,
                   QGenericArgument val4)
{
    if (!guard || !name)
        return false;

    const QGenericArgument args[] = {val0, val1, val2, val3, val4};
    const QMetaMethod method = viewSlot(name, args);
    if (!method.isValid())
        return false;

    bool queued = false;
    guard->with([&](HovCefView* view) {
        queued = method.invoke(view, Qt::QueuedConnection, val0, val1, val2, val3, val4);
    });
    return queued;
}
