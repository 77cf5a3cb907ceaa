/*
 * Keeps the records of the browsers that share one client, from creation to close. A popup is
 * announced under its host window, becomes a full record when its browser appears, and leaves all
 * the maps when that browser closes. The message router and its query handler follow the number of
 * live browsers: they are set up with the first and torn down with the last. Closing requests move
 * themselves to CEF's UI thread, while shutdown waits on a condition variable that each browser's
 * end signals.
 */
#include "HovCefViewHandler.h"

#include "HovCefView.h"
#include "HovCefViewGuard.h"
#include "HovCefViewJsMsgHandler.h"

#include "Logger.h"

#include "include/cef_runnable.h"
#include "include/wrapper/cef_helpers.h"

#include <QRect>
#include <QString>

#include <utility>
#include <vector>

namespace {
const wchar_t kModule[] = L"HovCefViewHandler";
}

// The parameter `view` shadows the member of that name, so `this->view` in the body is the guard
// just made from it. The query handler thus gets both the raw view and its guard.
HovCefViewHandler::HovCefViewHandler(HovCefView* view)
    : browserCount(0),
      lastNavigationWasRedirect(false),
      mainBrowserId(kNoBrowserId),
      view(HovCefViewGuard::of(view)),
      jsMsgHandler(nullptr),
      popupRedirectPending(false)
{
    // The router does not exist before the first browser; the query handler is
    // registered with it then.
    jsMsgHandler = new HovCefViewJsMsgHandler(view, this->view);
}

HovCefViewHandler::~HovCefViewHandler()
{
    // The router goes before the query handler that was registered with it, and the name map
    // before popupsById, because its values point into that map's records.
    messageRouter = nullptr;
    mainBrowser = nullptr;
    popupsByName.clear();
    pendingPopupsByWindow.clear();
    popupsById.clear();
    delete jsMsgHandler;
    jsMsgHandler = nullptr;
}

std::shared_ptr<HovCefViewGuard> HovCefViewHandler::boundView() const
{
    // Pairs with the atomic store in SetView, which may run on another thread. The returned copy
    // keeps the guard object itself alive even if the client is bound to another view meanwhile.
    return std::atomic_load(&view);
}

// Each accessor hands out the client itself as that handler.
CefRefPtr<CefContextMenuHandler> HovCefViewHandler::GetContextMenuHandler() { return this; }
CefRefPtr<CefDisplayHandler> HovCefViewHandler::GetDisplayHandler() { return this; }
CefRefPtr<CefDragHandler> HovCefViewHandler::GetDragHandler() { return this; }
CefRefPtr<CefJSDialogHandler> HovCefViewHandler::GetJSDialogHandler() { return this; }
CefRefPtr<CefKeyboardHandler> HovCefViewHandler::GetKeyboardHandler() { return this; }
CefRefPtr<CefLifeSpanHandler> HovCefViewHandler::GetLifeSpanHandler() { return this; }
CefRefPtr<CefLoadHandler> HovCefViewHandler::GetLoadHandler() { return this; }
CefRefPtr<CefRequestHandler> HovCefViewHandler::GetRequestHandler() { return this; }

void HovCefViewHandler::OnAfterCreated(CefRefPtr<CefBrowser> browser)
{
    CEF_REQUIRE_UI_THREAD();
    // Counted first: the router's life follows the count.
    browserCount.fetch_add(1);

    // Loaded once, so the query handler, the main-browser test and the rectangle below all use the
    // same binding even if SetView runs in between.
    const std::shared_ptr<HovCefViewGuard> guard = boundView();
    if (!messageRouter) {
        CefMessageRouterConfig config;
        config.js_query_function = HovCefViewJsMsgHandler::kQueryFunction;
        config.js_cancel_function = HovCefViewJsMsgHandler::kCancelFunction;
        messageRouter = CefMessageRouterBrowserSide::Create(config);
        // Null only when an earlier last close deleted the handler; for the very first browser the
        // constructor's handler is still there.
        if (!jsMsgHandler) {
            HovCefView* current = nullptr;
            if (guard)
                guard->with([&](HovCefView* v) {
                    current = v;
                    jsMsgHandler = new HovCefViewJsMsgHandler(v, guard);
                });
            // `current` stays null when there is no guard or the guard gave no view; the router
            // still gets a handler, one without a view.
            if (!current)
                jsMsgHandler = new HovCefViewJsMsgHandler(nullptr, guard);
        }
        if (messageRouter)
            messageRouter->AddHandler(jsMsgHandler, false);
    }

    CefRefPtr<CefBrowserHost> host = browser->GetHost();
    const HWND browserWindow = host ? host->GetWindowHandle() : nullptr;

    // The main-browser test and the view's rectangle are read inside the view's
    // guard and before the client's mutex is taken.
    bool isMain = false;
    bool moveToView = false;
    QRect viewRect;
    const bool viewAlive = guard && guard->with([&](HovCefView* v) {
        isMain = v->isMainBrowser(browserWindow);
        viewRect = guard->rect();
        moveToView = true;
    });
    // With no live view to ask, the first browser counts as main and later ones as popups while it
    // lives. GetMainBrowser locks `mutex` itself, so this must come before the lock below: the
    // mutex is not recursive.
    if (!viewAlive)
        isMain = !GetMainBrowser();

    // Declared before the lock so that it is destroyed after it: a replaced main browser is
    // released only once the mutex is free.
    CefRefPtr<CefBrowser> released;
    std::lock_guard<std::mutex> lock(mutex);
    if (isMain) {
        released = std::move(mainBrowser);
        mainBrowser = browser;
        mainBrowserId = browser->GetIdentifier();
        if (moveToView)
            MoveWindow(browserWindow, viewRect.left(), viewRect.top(), viewRect.width(), viewRect.height(), TRUE);
        return;
    }

    PopupBrowserInfo info;
    info.browser = browser;
    info.hostWindow = GetParent(browserWindow);
    Logger::LogW(1, kModule, L"OnAfterCreated: create pop win: %p", info.hostWindow);
    // The announcement is copied, not removed. It stays until OnBeforeClose, so HasPendingPopup
    // remains true and the same window cannot be announced again while its popup lives.
    auto pending = pendingPopupsByWindow.find(info.hostWindow);
    if (pending == pendingPopupsByWindow.end()) {
        Logger::LogW(3, kModule, L"name_not_found_after_create");
    } else {
        info.name = pending->second.name;
        info.receivesBroadcast = pending->second.receivesBroadcast;
        info.popupsOpenExternally = pending->second.popupsOpenExternally;
        info.linksOpenExternally = pending->second.linksOpenExternally;
    }
    const int id = browser->GetIdentifier();
    // A std::map never moves its elements, so the address stored in popupsByName stays valid until
    // this record is erased.
    PopupBrowserInfo& stored = popupsById[id] = std::move(info);
    if (!stored.name.empty())
        popupsByName.emplace(stored.name, &stored);  // a name already taken keeps its record
}

bool HovCefViewHandler::DoClose(CefRefPtr<CefBrowser> /*browser*/)
{
    CEF_REQUIRE_UI_THREAD();
    // CEF closes the browser's window the standard way.
    return false;
}

void HovCefViewHandler::OnBeforeClose(CefRefPtr<CefBrowser> browser)
{
    CEF_REQUIRE_UI_THREAD();
    Logger::LogW(1, kModule, L"on_before_close");
    // The router hears of the close while it still exists and before the mutex is taken.
    if (messageRouter)
        messageRouter->OnBeforeClose(browser);

    // References are dropped after the mutex is released: releasing a browser
    // must not run anything of CEF's while the client's mutex is held.
    CefRefPtr<CefBrowser> released;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const int id = browser->GetIdentifier();
        // mainBrowserId keeps its value after the close, so GetMainBrowserId still reports the
        // last main browser while GetMainBrowser returns null.
        if (id == mainBrowserId) {
            released = std::move(mainBrowser);
            mainBrowser = nullptr;
        } else {
            auto it = popupsById.find(id);
            if (it != popupsById.end()) {
                // The name entry points into the record, so it has to go before the record does.
                popupsByName.erase(it->second.name);
                pendingPopupsByWindow.erase(it->second.hostWindow);
                released = std::move(it->second.browser);
                popupsById.erase(it);
            }
        }
    }
    // Dropped before the count falls, so a waiter that sees zero finds no reference still held
    // here.
    released = nullptr;

    // fetch_sub returns the old value: with two browsers 2 - 1 leaves 1 and the router stays, with
    // one 1 - 1 gives 0 and it goes. The next OnAfterCreated then builds both anew.
    if (browserCount.fetch_sub(1) - 1 == 0) {
        if (messageRouter && jsMsgHandler)
            messageRouter->RemoveHandler(jsMsgHandler);
        delete jsMsgHandler;
        jsMsgHandler = nullptr;
        messageRouter = nullptr;
    }
    {
        // The empty lock closes a gap: the count changes outside closedMutex, so without it the
        // notification could fall between a waiter's test of the count and its sleep, and be lost.
        std::lock_guard<std::mutex> lock(closedMutex);
    }
    allClosed.notify_all();
}

CefRefPtr<CefBrowser> HovCefViewHandler::GetMainBrowser()
{
    std::lock_guard<std::mutex> lock(mutex);
    return mainBrowser;
}

CefRefPtr<CefBrowser> HovCefViewHandler::GetPopupBrowser(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mutex);
    auto it = popupsByName.find(name);
    return it == popupsByName.end() ? nullptr : it->second->browser;
}

bool HovCefViewHandler::RegisterPendingPopup(HWND hostWindow,
                                             const std::string& name,
                                             bool receivesBroadcast,
                                             bool popupsOpenExternally,
                                             bool linksOpenExternally)
{
    PendingPopupInfo info;
    info.name = name;
    info.receivesBroadcast = receivesBroadcast;
    info.popupsOpenExternally = popupsOpenExternally;
    info.linksOpenExternally = linksOpenExternally;
    std::lock_guard<std::mutex> lock(mutex);
    // emplace leaves an existing entry alone and reports false, which is how the first
    // announcement wins.
    return pendingPopupsByWindow.emplace(hostWindow, std::move(info)).second;
}

void HovCefViewHandler::CloseAllBrowsers(bool forceClose)
{
    if (!CefCurrentlyOn(TID_UI)) {
        // The posted task holds its own reference to the client, so the client outlives the wait
        // for the UI thread.
        CefPostTask(TID_UI, NewCefRunnableMethod(this, &HovCefViewHandler::CloseAllBrowsers, forceClose));
        return;
    }
    CloseAllPopupBrowsers(forceClose);
    // Read without the mutex: only this thread changes the main browser.
    CefRefPtr<CefBrowser> main = mainBrowser;
    if (main) {
        if (CefRefPtr<CefBrowserHost> host = main->GetHost())
            host->CloseBrowser(forceClose);
    }
}

void HovCefViewHandler::CloseAllPopupBrowsers(bool forceClose)
{
    if (!CefCurrentlyOn(TID_UI)) {
        CefPostTask(TID_UI, NewCefRunnableMethod(this, &HovCefViewHandler::CloseAllPopupBrowsers, forceClose));
        return;
    }
    // The browsers are collected first so that a close that CEF completes at
    // once (OnBeforeClose erasing its record) cannot disturb the walk.
    std::vector<CefRefPtr<CefBrowser>> browsers;
    for (const auto& entry : popupsById) {
        if (entry.second.browser)
            browsers.push_back(entry.second.browser);
    }
    for (const auto& browser : browsers) {
        if (CefRefPtr<CefBrowserHost> host = browser->GetHost())
            host->CloseBrowser(forceClose);
    }
}

void HovCefViewHandler::ClosePopupBrowser(const std::string& name, bool forceClose)
{
    if (!CefCurrentlyOn(TID_UI)) {
        CefPostTask(TID_UI, NewCefRunnableMethod(this, &HovCefViewHandler::ClosePopupBrowser, name, forceClose));
        return;
    }
    auto it = popupsByName.find(name);
    if (it == popupsByName.end() || !it->second->browser)
        return;
    // A counted copy, since a close that completes at once erases the record that `it->second`
    // points to.
    CefRefPtr<CefBrowser> browser = it->second->browser;
    if (CefRefPtr<CefBrowserHost> host = browser->GetHost())
        host->CloseBrowser(forceClose);
}

void HovCefViewHandler::SetView(HovCefView* newView)
{
    // The query handler keeps the binding it was made with.
    std::atomic_store(&view, HovCefViewGuard::of(newView));
}

bool HovCefViewHandler::WaitForAllBrowsersClosed(std::chrono::milliseconds limit)
{
    {
        std::unique_lock<std::mutex> lock(closedMutex);
        // The count is tested before any sleep, so a client without browsers returns true at once,
        // and a spurious wake-up just tests again.
        if (allClosed.wait_for(lock, limit, [this] { return browserCount.load() == 0; }))
            return true;
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (mainBrowser)
        Logger::LogW(3, kModule, L"browser_alive_at_shutdown|main");
    for (const auto& entry : popupsById) {
        // Names are UTF-8 but the log takes wide text, hence the way through QString. A nameless
        // popup is logged with an empty name.
        const std::wstring name = QString::fromStdString(entry.second.name).toStdWString();
        Logger::LogW(3, kModule, L"browser_alive_at_shutdown|name=%s", name.c_str());
    }
    return false;
}

int HovCefViewHandler::GetMainBrowserId()
{
    std::lock_guard<std::mutex> lock(mutex);
    return mainBrowserId;
}

bool HovCefViewHandler::GetPopupInfo(int browserId, PopupBrowserInfo* info)
{
    std::lock_guard<std::mutex> lock(mutex);
    auto it = popupsById.find(browserId);
    if (it == popupsById.end())
        return false;
    // `info` may be null when the caller only asks whether the popup exists. The copy holds its
    // own browser reference, so it stays usable after the record is erased.
    if (info)
        *info = it->second;
    return true;
}

bool HovCefViewHandler::HasPendingPopup(HWND hostWindow)
{
    std::lock_guard<std::mutex> lock(mutex);
    return pendingPopupsByWindow.count(hostWindow) != 0;
}

HovCefViewJsMsgHandler* HovCefViewHandler::GetJsMsgHandler() const
{
    CEF_REQUIRE_UI_THREAD();
    // The pointer is valid only until the last browser closes, when OnBeforeClose deletes the
    // handler.
    return jsMsgHandler;
}

bool HovCefViewHandler::HasMessageRouter() const
{
    CEF_REQUIRE_UI_THREAD();
    return messageRouter != nullptr;
}

CefRefPtr<CefMessageRouterBrowserSide> HovCefViewHandler::GetMessageRouter() const
{
    CEF_REQUIRE_UI_THREAD();
    // Null before the first browser and again after the last one has closed. The router member has
    // no lock, which is why access is kept to the UI thread.
    return messageRouter;
}

bool HovCefViewHandler::lookupPopup(CefRefPtr<CefBrowser> browser, std::string* name) const
{
    // UI thread: only this thread changes the popup maps, so no mutex.
    auto it = popupsById.find(browser->GetIdentifier());
    if (it == popupsById.end())
        return false;
    // A nameless popup gives true with an empty name; `name` is left untouched when the browser is
    // not a filed popup.
    if (name)
        *name = it->second.name;
    return true;
}
