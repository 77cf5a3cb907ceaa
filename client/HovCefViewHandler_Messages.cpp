// Process messages of the browser client: the query router's, the renderer's
// commands ("NotifyRequestMessage"), the page-event broadcast and the reload
// after a renderer has ended.
#include "HovCefViewHandler.h"

#include "HovCefViewGuard.h"
#include "HovCefViewSlotCall.h"

#include "Logger.h"

#include "include/wrapper/cef_helpers.h"

#include <cstdint>
#include <string>

namespace {
const wchar_t kModule[] = L"HovCefViewHandler";
const char kNotifyRequestMessage[] = "NotifyRequestMessage";
}  // namespace

// The result tells CEF whether the message was consumed. The router sees it first, and what the
// router declines goes to HandleNotifyRequestMessage, so a message neither recognises returns
// false.
bool HovCefViewHandler::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                                 CefProcessId source_process,
                                                 CefRefPtr<CefProcessMessage> message)
{
    CEF_REQUIRE_UI_THREAD();
    // Detached from its view, the client takes no message, the router's neither.
    if (!boundView())
        return false;
    if (!browser || !message || !message->IsValid())
        return false;
    // Without a router the message falls straight through to the command handler, so renderer
    // commands work even when no query can be answered.
    if (messageRouter && messageRouter->OnProcessMessageReceived(browser, source_process, message))
        return true;
    return HandleNotifyRequestMessage(browser, source_process, message);
}

// Turns a renderer command into a call queued on the view. Argument 0 names the command and its
// parameters follow. Nothing is sent back to the renderer.
bool HovCefViewHandler::HandleNotifyRequestMessage(CefRefPtr<CefBrowser> /*browser*/,
                                                   CefProcessId /*source_process*/,
                                                   CefRefPtr<CefProcessMessage> message)
{
    CEF_REQUIRE_UI_THREAD();
    // Tested again although OnProcessMessageReceived has done so, because this method is public
    // and can be called directly.
    if (!message || !message->IsValid())
        return false;
    // This shared pointer keeps the guard alive until the method returns, even if SetView detaches
    // the view meanwhile; the raw pointer used below depends on it.
    const std::shared_ptr<HovCefViewGuard> guard = boundView();
    if (!guard)
        return false;
    if (message->GetName().ToString() != kNotifyRequestMessage)
        return false;
    CefRefPtr<CefListValue> args = message->GetArgumentList();
    if (!args || args->GetSize() == 0)
        return false;

    HovCefViewGuard* view = guard.get();
    // The count includes the command itself, so a command with one parameter has a count of 2. A
    // wrong count queues nothing, yet the message is still taken.
    const size_t count = args->GetSize();
    const std::string command = args->GetString(0).ToString();
    if (command == "LaunchUrl") {
        if (count == 2) {
            const std::wstring url = args->GetString(1).ToWString();
            queueViewSlot(view, "onLaunchUrl", Q_ARG(const std::wstring&, url));
        }
    } else if (command == "LaunchExternalUrl") {
        // Goes to the onLaunchInternalUrl slot, unlike LaunchUrl, which goes to onLaunchUrl. An
        // empty address is logged and dropped.
        if (count == 2) {
            const std::wstring url = args->GetString(1).ToWString();
            if (url.empty())
                Logger::LogW(3, kModule, L"launch_internal_error_url_empty");
            else
                queueViewSlot(view, "onLaunchInternalUrl", Q_ARG(const std::wstring&, url));
        }
    } else if (command == "StartVoiceChat") {
        queueViewSlot(view, "onStartVoiceChat");
    } else if (command == "RecordStatsActionCount") {
        // Command, category, action and index make four.
        if (count == 4) {
            const std::wstring category = args->GetString(1).ToWString();
            const std::wstring action = args->GetString(2).ToWString();
            // The index keeps its 32 bits: -1 arrives as 4294967295.
            const uint32_t index = static_cast<uint32_t>(args->GetInt(3));
            queueViewSlot(view, "onRecordStatsActionCount", Q_ARG(const std::wstring&, category),
                          Q_ARG(const std::wstring&, action), Q_ARG(const uint32_t, index));
        }
    } else if (command == "RecordStatsActionIntString") {
        // Command, category, action, index, value and string make six. The index is converted as
        // above, while the value stays signed.
        if (count == 6) {
            const std::wstring category = args->GetString(1).ToWString();
            const std::wstring action = args->GetString(2).ToWString();
            const uint32_t index = static_cast<uint32_t>(args->GetInt(3));
            const int value = args->GetInt(4);
            const std::wstring str = args->GetString(5).ToWString();
            queueViewSlot(view, "onRecordStatsActionIntString", Q_ARG(const std::wstring&, category),
                          Q_ARG(const std::wstring&, action), Q_ARG(const uint32_t, index), Q_ARG(const int, value),
                          Q_ARG(const std::wstring&, str));
        }
    } else if (command == "CloseCurrentWindow") {
        queueViewSlot(view, "onCloseCurrentWindow");
    } else if (command == "Reconnect") {
        queueViewSlot(view, "onReconnect");
    }
    // Every "NotifyRequestMessage" with a command is taken, known or not.
    return true;
}

// Without a main browser nothing is sent, not even to popups that receive broadcasts.
bool HovCefViewHandler::BroadcastProcessMessage(CefRefPtr<CefProcessMessage> message)
{
    if (!message || !message->IsValid())
        return false;
    if (message->GetName().empty())
        return false;
    // Fetched before the lock below is taken: the look-up reads state guarded by the same mutex,
    // which a thread cannot lock twice.
    CefRefPtr<CefBrowser> main = GetMainBrowser();
    if (!main)
        return false;
    main->SendProcessMessage(PID_RENDERER, message);

    // Held for the whole loop, since CEF's UI thread may add or remove popups while this thread
    // walks the map.
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& entry : popupsById) {
        const PopupBrowserInfo& popup = entry.second;
        if (popup.browser && popup.receivesBroadcast)
            popup.browser->SendProcessMessage(PID_RENDERER, message);
    }
    return true;
}

void HovCefViewHandler::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                                  cef_termination_status_t /*status*/)
{
    CEF_REQUIRE_UI_THREAD();
    // With no router the page is not reloaded either.
    if (!messageRouter)
        return;
    // The router first drops the queries still pending for the ended renderer; only then does the
    // reload start a page that can ask new ones.
    messageRouter->OnRenderProcessTerminated(browser);
    // Whichever browser it was, its page comes back at its current address.
    if (CefRefPtr<CefFrame> frame = browser->GetMainFrame())
        frame->LoadURL(frame->GetURL());
}
