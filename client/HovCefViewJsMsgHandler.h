#pragma once

#include "include/wrapper/cef_message_router.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <mutex>

class HovCefViewGuard;
class HovQueryRequestState;

// The one handler of the browser client's message router: each JavaScript
// query (HovClientQuery) becomes a pending HovQueryRequestState and a queued
// call of the view's slot processHovQueryRequest with a HovQueryRequest. The
// query stays pending until the host answers it or the router cancels it.
//
// Threads: OnQuery and OnQueryCanceled on CEF's UI thread; RemovePendingQuery
// on the answering thread (inside the state's answer, under the state's mutex).
// Lock order: a state's mutex, then this handler's; this handler never takes a
// state's mutex while holding its own.
class HOV_INTERNAL HovCefViewJsMsgHandler : public CefMessageRouterBrowserSide::Handler {
public:
    // The router's configuration.
    static const char* const kQueryFunction;   // "HovClientQuery"
    static const char* const kCancelFunction;  // "HovClientQueryCancel"

    // Serves `view` (null: every query is refused). With a guard (the browser
    // client passes its view binding) the slot is queued through it, so a view
    // destroyed meanwhile is never posted to; without one, by name on `view`.
    explicit HovCefViewJsMsgHandler(QObject* view,
                                    std::shared_ptr<HovCefViewGuard> guard = nullptr);

    bool OnQuery(CefRefPtr<CefBrowser> browser,
                 CefRefPtr<CefFrame> frame,
                 int64 query_id,
                 const CefString& request,
                 bool persistent,
                 CefRefPtr<Callback> callback) override;
    void OnQueryCanceled(CefRefPtr<CefBrowser> browser,
                         CefRefPtr<CefFrame> frame,
                         int64 query_id) override;
    ~HovCefViewJsMsgHandler() override;

    // Takes the query out of the pending map; what each state's completion
    // action runs.
    void RemovePendingQuery(int64 query_id);

private:
    HovCefViewJsMsgHandler(const HovCefViewJsMsgHandler&) = delete;
    HovCefViewJsMsgHandler& operator=(const HovCefViewJsMsgHandler&) = delete;

    QPointer<QObject> view;
    std::map<int64, std::shared_ptr<HovQueryRequestState>> pendingQueries;
    mutable std::mutex mutex;
    std::shared_ptr<HovCefViewGuard> guard;
};
