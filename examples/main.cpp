// hov_example: shows a view in a window, answers a query from the page, pushes
// page events and opens a named popup. --quit-after N quits after N seconds.
#include "ExampleView.h"
#include "HovCefPopupView.h"

#include "testing/SimBrowserControl.h"
#include "testing/SimQueryControl.h"

#include <QApplication>
#include <QMetaType>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdint>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Slots are queued by argument type name, so without these registrations Qt refuses the call
    // and hooks such as onAddressChange never run.
    qRegisterMetaType<std::wstring>("std::wstring");
    qRegisterMetaType<uint32_t>("uint32_t");

    int quitAfter = 0;
    const QStringList args = app.arguments();
    const int index = args.indexOf("--quit-after");
    // The flag needs a value after it; a missing or non-numeric one leaves 0, which sets no quit
    // timer.
    if (index >= 0 && index + 1 < args.size())
        quitAfter = args[index + 1].toInt();

    auto* window = new QWidget();
    window->setWindowTitle("hov example");
    window->resize(800, 600);
    auto* layout = new QVBoxLayout(window);
    auto* view = new ExampleView("http://example.hov/", window);
    layout->addWidget(view);
    window->show();

    HovCefPopupView* popup = nullptr;
    std::shared_ptr<cefsim::SimQueryHandle> query;

    // Once the page is there: the page asks, the host answers and pushes events.
    QTimer poll;
    // Captures locals by reference, which holds because the timer fires only while app.exec() runs
    // in this scope.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        std::vector<CefRefPtr<CefBrowser>> browsers = cefsim::SimBrowserControl::LiveBrowsers();
        if (browsers.empty())
            return;
        const int id = browsers.front()->GetIdentifier();
        if (cefsim::SimBrowserControl::LoadsEnded(id) < 1)
            return;
        // The handle doubles as a run-once flag: the first tick after the page has loaded sends
        // the query and opens the popup, later ticks wait for the answer.
        if (!query) {
            query = cefsim::SimQueryControl::Call(id, "ping", false);
            view->triggerThemeChangedEvent("dark");
            view->NotifyWindowSizeChanged(static_cast<unsigned int>(window->width()));
            popup = new HovCefPopupView("example_popup", true, false, false, "http://popup.hov/", view, nullptr);
            popup->resize(400, 300);
            popup->show();
        } else if (!query->answers().empty()) {
            std::printf("page got: %s\n", query->answers()[0].response.c_str());
            poll.stop();
        }
    });
    poll.start(50);

    if (quitAfter > 0)
        QTimer::singleShot(quitAfter * 1000, &app, &QApplication::quit);
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    const int result = app.exec();

    // Read before the window is deleted, because the window owns the view as its child.
    const int answered = view->answeredQueries();
    // The popup has no parent to delete it; it is still null if the application quit before the
    // page loaded, and deleting null does nothing.
    delete popup;
    delete window;
    // Comes after both widgets are gone, since CEF stops at once only when no host window is
    // alive.
    HovCefView::shutdownCef();
    std::printf("answered queries: %d\n", answered);
    return result;
}
