#include "HovQueryRequest.h"

#include "HovQueryRequestState.h"

HovQueryRequest::HovQueryRequest() = default;

HovQueryRequest::HovQueryRequest(std::shared_ptr<HovQueryRequestState> state)
    : state(state)
{
}

HovQueryRequest::HovQueryRequest(const HovQueryRequest& other) = default;

HovQueryRequest& HovQueryRequest::operator=(const HovQueryRequest& other)
{
    state = other.state;
    return *this;
}

HovQueryRequest::~HovQueryRequest() = default;

// Each operation holds the state for the whole call, so another thread that
// drops the last pending reference cannot destroy it midway.
const QString HovQueryRequest::request() const
{
    if (std::shared_ptr<HovQueryRequestState> strong = state.lock())
        return strong->request();
    return QString();
}

void HovQueryRequest::responseSuccess(QString response) const
{
    if (std::shared_ptr<HovQueryRequestState> strong = state.lock())
        strong->success(response);
}

void HovQueryRequest::responseFailure(int errorCode, QString errorMessage) const
{
    if (std::shared_ptr<HovQueryRequestState> strong = state.lock())
        strong->failure(errorCode, errorMessage);
}
