#pragma once

#include "HovCefView.h"

// The host application's view: answers the page's queries and prints what the
// page does.
class ExampleView : public HovCefView {
    Q_OBJECT

public:
    explicit ExampleView(const QString& url, QWidget* parent = nullptr);
    ~ExampleView() override;

    int answeredQueries() const { return answered; }

public slots:
    void onLaunchUrl(const std::wstring& url) override;

protected slots:
    void processHovUrlRequest(const QString& url) override;
    void processHovQueryRequest(HovQueryRequest reqeust) override;
    void onAddressChange(const std::wstring& address, bool isPopup, bool redirect) override;
    void onTitleChange(const std::wstring& title, bool isPopup) override;

private:
    int answered = 0;
};
