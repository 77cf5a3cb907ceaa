#include "HovQueryRequestState.h"

#include "HovCefText.h"

#include <utility>

HovQueryRequestState::HovQueryRequestState(
    QString requestText, CefRefPtr<CefMessageRouterBrowserSide::Callback> callback,
    std::function<void()> onComplete)
    : callback(callback)
    , requestText(std::move(requestText))
    , onComplete(std::move(onComplete))
{
}

// No other reference exists any more, so no lock. A state that was neither
// answered nor cancelled still leaves its handler's pending map.
HovQueryRequestState::~HovQueryRequestState()
{
    callback = nullptr;
    if (onComplete) {
        std::function<void()> complete = std::move(onComplete);
        onComplete = nullptr;
        complete();
    }
}

void HovQueryRequestState::cancel()
{
    CefRefPtr<CefMessageRouterBrowserSide::Callback> released;
    std::function<void()> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex);
        released.swap(callback);
        dropped.swap(onComplete);
    }
    // The callback and the action are let go outside the lock: releasing them
    // may run code of their own.
}

// The first answer ends the query: the callback is let go with it, so an answer
// racing in on another thread that still holds the state finds nothing to
// answer (a persistent query would otherwise reach the page twice).
void HovQueryRequestState::success(const QString& response)
{
    CefRefPtr<CefMessageRouterBrowserSide::Callback> answered;
    {
        std::lock_guard<std::mutex> lock(mutex);
        answered.swap(callback);
        if (answered)
            answered->Success(HovCefText::toCef(response));
        if (onComplete) {
            onComplete();
            onComplete = nullptr;
        }
    }
}

void HovQueryRequestState::failure(int errorCode, const QString& errorMessage)
{
    CefRefPtr<CefMessageRouterBrowserSide::Callback> answered;
    {
        std::lock_guard<std::mutex> lock(mutex);
        answered.swap(callback);
        if (answered)
            answered->Failure(errorCode, HovCefText::toCef(errorMessage));
        if (onComplete) {
            onComplete();
            onComplete = nullptr;
        }
    }
}

QString HovQueryRequestState::request() const
{
    return requestText;
}
