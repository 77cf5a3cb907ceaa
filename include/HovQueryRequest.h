#pragma once

#include "hov_export.h"

#include <QMetaType>
#include <QString>

#include <memory>

class HovQueryRequestState;

// One JavaScript query of the page, as the host application sees it in
// HovCefView::processHovQueryRequest. The value only watches the query: every
// copy does nothing once the query has been answered or cancelled, and no copy
// keeps the query alive. Copies may be kept and answered on any thread; the
// first answer ends the query.
class HOV_EXPORT HovQueryRequest {
public:
    HovQueryRequest();
    explicit HovQueryRequest(std::shared_ptr<HovQueryRequestState> state);
    HovQueryRequest(const HovQueryRequest& other);
    HovQueryRequest& operator=(const HovQueryRequest& other);
    ~HovQueryRequest();

    // The page's request text; empty once the query is over.
    const QString request() const;
    // Answers the page's success callback with the text.
    void responseSuccess(QString response) const;
    // Answers the page's failure callback with the code and the message.
    void responseFailure(int errorCode, QString errorMessage) const;

private:
    std::weak_ptr<HovQueryRequestState> state;
};

Q_DECLARE_METATYPE(HovQueryRequest)
