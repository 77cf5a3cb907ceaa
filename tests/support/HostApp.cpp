#include "support/HostApp.h"

#include "HovCefView.h"

#include <QElapsedTimer>
#include <QMetaType>
#include <QPointer>
#include <QThread>

#include <cstdint>
#include <string>

namespace hovtest {

namespace {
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

void finish()
{
    if (!instance)
        return;
    QList<QPointer<QWidget>> widgets;
    for (QWidget* widget : QApplication::topLevelWidgets())
        widgets << widget;
    for (const QPointer<QWidget>& widget : widgets)
        delete widget.data();
    pump(10);
    HovCefView::shutdownCef();
    pump(10);
    delete instance;
    instance = nullptr;
}

} // namespace hovtest
