// What the library's benchmarks share: pumping the GUI thread's events until
// something holds, the meta-types a host application registers, and waiting
// for the first view's browser client to have its main browser.
#pragma once

#include "CefManager.h"
#include "HovCefView.h"
#include "HovCefViewHandler.h"

#include <QCoreApplication>
#include <QMetaType>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class BenchHost {
public:
    // False when `done` still does not hold after the time-out.
    static bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 60000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        return true;
    }

    static void registerHostTypes()
    {
        qRegisterMetaType<std::wstring>("std::wstring");
        qRegisterMetaType<uint32_t>("uint32_t");
    }

    // A first view, shown, once the shared browser client has its browser as
    // the main one.
    static HovCefView* showFirstView(const QString& url)
    {
        auto* view = new HovCefView(url, nullptr);
        view->show();
        waitForClient();
        return view;
    }

    // The shared browser client once the first view's browser is its main one.
    static CefRefPtr<HovCefViewHandler> waitForClient()
    {
        pumpUntil([] {
            CefRefPtr<HovCefViewHandler> handler = CefManager::GetInstance()->GetHandler();
            return handler && handler->GetMainBrowser();
        });
        return CefManager::GetInstance()->GetHandler();
    }
};
