/*
 * Keeps the process's single QApplication and turns its event loop in short steps, so that a test
 * can wait for a condition without entering exec(). The waiting functions create the application
 * if it is not there yet. The end of the process has a fixed order: finish() deletes the widgets,
 * shuts the runtime down and deletes the application, and only then can runtimeLeftClean() judge
 * what is left.
 */
#include "support/HostApp.h"

#include "CefPopupWindow.h"
#include "CefWindow.h"
#include "HovCefView.h"

#include "SimBrowserControl.h"
#include "SimRuntimeControl.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMetaType>
#include <QPointer>
#include <QThread>
#include <QWindow>

#include <cstdint>
#include <cstdio>
#include <string>

namespace hovtest {

namespace {
// QApplication keeps references to argc and argv for its whole life, so they have static storage.
int argc = 1;
char arg0[] = "hov_test";
char* argv[] = {arg0, nullptr};
QApplication* instance = nullptr;
} // namespace

QApplication* app()
{
    if (!instance)
        instance = new QApplication(argc, argv);
    return instance;
}

bool appCreated()
{
    return instance != nullptr;
}

void registerHostMetaTypes()
{
    qRegisterMetaType<std::wstring>("std::wstring");
    qRegisterMetaType<uint32_t>("uint32_t");
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    app();
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents() called outside a running event loop does not carry out deleteLater()
        // requests, so they are sent explicitly. Without this, such objects would stay alive
        // during a wait.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

void pump(int ms)
{
    app();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
}

int hostWindowCount()
{
    int count = 0;
    for (QWindow* window : QGuiApplication::allWindows())
        if (dynamic_cast<CefWindow*>(window) || dynamic_cast<CefPopupWindow*>(window))
            ++count;
    return count;
}

void finish()
{
    if (!instance)
        return;
    // Deleting one widget can destroy another in the list. Its QPointer then becomes null, and
    // deleting null does nothing.
    QList<QPointer<QWidget>> widgets;
    for (QWidget* widget : QApplication::topLevelWidgets())
        widgets << widget;
    for (const QPointer<QWidget>& widget : widgets)
        delete widget.data();
    // Pumping has to come before the application is deleted, since pump() would otherwise create a
    // new one.
    pump(10);
    HovCefView::shutdownCef();
    pump(10);
    delete instance;
    instance = nullptr;
}

bool runtimeLeftClean()
{
    bool clean = true;
    const int afterClose = cefsim::SimBrowserControl::TotalCallsAfterClose();
    if (afterClose != 0) {
        std::fprintf(stderr, "calls on closed browsers: %d\n", afterClose);
        clean = false;
    }
    // The copies cefsim keeps of what renderers received are observations, not
    // objects the library holds.
    cefsim::SimBrowserControl::ForgetRendererReceivedMessages();
    if (!cefsim::SimRuntimeControl::IsInitialized() && cefsim::SimRuntimeControl::LiveTotal() != 0) {
        std::fprintf(stderr, "CEF objects alive after shutdown: %s\n",
                     cefsim::SimRuntimeControl::LiveReport().c_str());
        clean = false;
    }
    return clean;
}

} // namespace hovtest
