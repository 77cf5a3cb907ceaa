#pragma once

#include "include/wrapper/cef_message_router.h"

#include <QString>

#include <functional>
#include <mutex>

// One pending JavaScript query: the router's answer callback, the request text
// and the completion action that takes the query out of its handler's pending
// map. The first answer or the cancellation ends it; whatever comes later does
// nothing. Lock order: this state's mutex, then the query handler's.
class HOV_INTERNAL HovQueryRequestState {
public:
    HovQueryRequestState(QString requestText,
                         CefRefPtr<CefMessageRouterBrowserSide::Callback> callback,
                         std::function<void()> onComplete);
    ~HovQueryRequestState();

    HovQueryRequestState(const HovQueryRequestState&) = delete;
    HovQueryRequestState& operator=(const HovQueryRequestState&) = delete;

    // Drops the query without answering it (the router cancelled it).
    void cancel();
    // Answers the page with success and the text.
    void success(const QString& response);
    // Answers the page with failure, the code and the message.
    void failure(int errorCode, const QString& errorMessage);
    // The request text; it never changes.
    QString request() const;

private:
    CefRefPtr<CefMessageRouterBrowserSide::Callback> callback;
    const QString requestText;
    std::function<void()> onComplete;
    std::mutex mutex;
};
