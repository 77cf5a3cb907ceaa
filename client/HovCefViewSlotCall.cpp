#include "HovCefViewSlotCall.h"

#include "HovCefView.h"
#include "HovCefViewGuard.h"

#include <QByteArray>
#include <QMetaMethod>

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

    // The signature as QMetaObject::invokeMethod builds it. A derived class's
    // meta-object holds HovCefView's slots at the same indexes, so the static
    // one finds them without asking the object for its meta-object.
    const QGenericArgument args[] = {val0, val1, val2, val3, val4};
    QByteArray signature(name);
    signature += '(';
    for (int i = 0; i < 5 && args[i].name() && *args[i].name(); ++i) {
        if (i)
            signature += ',';
        signature += args[i].name();
    }
    signature += ')';
    const QMetaObject& meta = HovCefView::staticMetaObject;
    const int index = meta.indexOfMethod(QMetaObject::normalizedSignature(signature.constData()).constData());
    if (index < 0)
        return false;
    const QMetaMethod method = meta.method(index);

    bool queued = false;
    guard->with([&](HovCefView* view) {
        queued = method.invoke(view, Qt::QueuedConnection, val0, val1, val2, val3, val4);
    });
    return queued;
}
