#pragma once
// Waiting in the window tests: the GUI thread keeps Qt's event loop running,
// so its windows' events and the messages other threads send to them are
// handled meanwhile.

#include <chrono>
#include <functional>
#include <thread>

#include <QCoreApplication>

namespace win32_test {

// Pumps Qt's events until `done` holds or ten seconds have passed.
inline bool waitFor(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::yield();
    }
    return true;
}

} // namespace win32_test
