/*
 * Host side of the example: the base class calls these hooks when the page does something, and
 * each prints its event. The query hook also answers the page and counts what it handled.
 */
#include "ExampleView.h"

#include <cstdio>

ExampleView::ExampleView(const QString& url, QWidget* parent)
    : HovCefView(url, parent)
{
}

ExampleView::~ExampleView()
{
    detachBrowserEvents();
}

void ExampleView::onLaunchUrl(const std::wstring& url)
{
    std::printf("launch url: %ls\n", url.c_str());
}

void ExampleView::processHovUrlRequest(const QString& url)
{
    std::printf("hov request: %s\n", qPrintable(url));
}

void ExampleView::processHovQueryRequest(HovQueryRequest reqeust)
{
    // Taken before the answer, which ends the query and leaves request() empty; "ping" is answered
    // with "pong:ping".
    const QString text = reqeust.request();
    std::printf("query: %s\n", qPrintable(text));
    reqeust.responseSuccess("pong:" + text);
    ++answered;
}

void ExampleView::onAddressChange(const std::wstring& address, bool isPopup, bool)
{
    std::printf("%s address: %ls\n", isPopup ? "popup" : "main", address.c_str());
}

void ExampleView::onTitleChange(const std::wstring& title, bool isPopup)
{
    std::printf("%s title: %ls\n", isPopup ? "popup" : "main", title.c_str());
}
