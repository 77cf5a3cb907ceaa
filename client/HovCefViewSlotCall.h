#pragma once

#include <QGenericArgument>

class HovCefViewGuard;

// Queues the slot `name` of the view behind `guard` (Qt::QueuedConnection) with
// these arguments, matched by name and argument type names the way
// QMetaObject::invokeMethod matches them. The slot is resolved on HovCefView's
// static meta-object and posted inside the guard (see HovCefViewGuard), so the calling
// thread (one of CEF's) never reads the view's virtual table and never posts to
// a view that is being destroyed; the slot dispatches virtually when it runs
// on the GUI thread. Returns false when there is no guard, the view is gone,
// there is no such slot or Qt refuses an argument type (an unregistered
// meta-type): the slot then never runs.
HOV_INTERNAL bool queueViewSlot(HovCefViewGuard* guard,
                                const char* name,
                                QGenericArgument val0 = QGenericArgument(nullptr),
                                QGenericArgument val1 = QGenericArgument(),
                                QGenericArgument val2 = QGenericArgument(),
                                QGenericArgument val3 = QGenericArgument(),
                                QGenericArgument val4 = QGenericArgument());
