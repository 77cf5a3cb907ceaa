#include "HovCefViewJsMsgHandler.h"

#include "HovCefViewGuard.h"
#include "HovCefViewSlotCall.h"
#include "HovQueryRequest.h"
#include "HovQueryRequestState.h"

#include "include/wrapper/cef_helpers.h"

#include <QMetaObject>
#include <QMetaType>

#include <utility>
#include <vector>

const char* const HovCefViewJsMsgHandler::kQueryFunction = "HovClientQuery";
const char* const HovCefViewJsMsgHandler::kCancelFunction = "HovClientQueryCancel";

HovCefViewJsMsgHandler::HovCefViewJsMsgHandler(QObject* view, std::shared_ptr<HovCefViewGuard> guard)
    : view(view), guard(std::move(guard))
{
}

HovCefViewJsMsgHandler::~HovCefViewJsMsgHandler()
{
    // The states are cancelled after the map's lock is released: a state's
    // mutex is never taken while this handler's is held.
    std::map<int64, std::shared_ptr<HovQueryRequestState>> remaining;
    {
        std::lock_guard<std::mutex> lock(mutex);
        remaining.swap(pendingQueries);
    }
    for (auto& entry : remaining)
        entry.second->cancel();
}

bool HovCefViewJsMsgHandler::OnQuery(CefRefPtr<CefBrowser> /*browser*/,
                                     CefRefPtr<CefFrame> /*frame*/,
                                     int64 query_id,
                                     const CefString& request,
                                     bool /*persistent*/,
                                     CefRefPtr<Callback> callback)
{
    CEF_REQUIRE_UI_THREAD();
    // No view: the router fails the query in the page.
    if (view.isNull() || (guard && !guard->alive()))
        return false;

    qRegisterMetaType<HovQueryRequest>("HovQueryRequest");
    const QString text = QString::fromStdString(request.ToString());
    auto state = std::make_shared<HovQueryRequestState>(
        text, callback, [this, query_id] { RemovePendingQuery(query_id); });
    {
        std::lock_guard<std::mutex> lock(mutex);
        pendingQueries.emplace(query_id, state);
    }

    // The value only watches the state: the map's entry keeps it alive.
    const HovQueryRequest value(state);
    state.reset();
    if (guard) {
        queueViewSlot(guard.get(), "processHovQueryRequest", Q_ARG(HovQueryRequest, value));
    } else if (QObject* target = view.data()) {
        QMetaObject::invokeMethod(target, "processHovQueryRequest", Qt::QueuedConnection,
                                  Q_ARG(HovQueryRequest, value));
    }
    return true;
}

void HovCefViewJsMsgHandler::OnQueryCanceled(CefRefPtr<CefBrowser> /*browser*/,
                                             CefRefPtr<CefFrame> /*frame*/,
                                             int64 query_id)
{
    CEF_REQUIRE_UI_THREAD();
    std::shared_ptr<HovQueryRequestState> state;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = pendingQueries.find(query_id);
        if (it == pendingQueries.end())
            return;
        state = std::move(it->second);
        pendingQueries.erase(it);
    }
    state->cancel();
}

void HovCefViewJsMsgHandler::RemovePendingQuery(int64 query_id)
{
    // Runs inside an answer, under the state's mutex, while the answering call
    // holds its own reference: the erase never destroys the state here. The
    // entry's reference is still dropped outside the lock.
    std::shared_ptr<HovQueryRequestState> entry;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = pendingQueries.find(query_id);
        if (it == pendingQueries.end())
            return;
        entry = std::move(it->second);
        pendingQueries.erase(it);
    }
}
