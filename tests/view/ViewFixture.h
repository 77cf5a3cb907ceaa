#pragma once

// Shared pieces of the view suites: a shown top-level window that hosts the
// views, access to the shared client and the runtime's user count, native
// window geometry through xcb, and a way to hold CEF's UI thread still.

#include "support/FunctionTask.h"
#include "support/HostApp.h"
#include "support/RecordingView.h"

#include "BrowserWindowRegistry.h"
#include "CefManager.h"
#include "CefWindow.h"
#include "HovCefViewHandler.h"

#include "include/cef_browser.h"
#include "include/cef_task.h"

#include "testing/SimBrowserControl.h"

#include <QGridLayout>
#include <QRect>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <thread>

#include <gtest/gtest.h>

namespace hovtest {

inline HWND hwndOf(QWindow* window)
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(window->winId()));
}

// The geometry of a native window relative to its parent; empty when unknown.
inline QRect nativeGeometry(HWND hwnd)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    QRect result;
    if (!xcb_connection_has_error(connection)) {
        xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(
            connection, xcb_get_geometry(connection, static_cast<xcb_window_t>(reinterpret_cast<uintptr_t>(hwnd))),
            nullptr);
        if (reply) {
            result = QRect(reply->x, reply->y, reply->width, reply->height);
            free(reply);
        }
    }
    xcb_disconnect(connection);
    return result;
}

inline CefRefPtr<HovCefViewHandler> sharedClient()
{
    return CefManager::GetInstance()->GetHandler();
}

// The runtime's users: its host windows.
inline int runtimeUsers()
{
    return hostWindowCount();
}

inline CefRefPtr<CefBrowser> mainBrowser()
{
    CefRefPtr<HovCefViewHandler> client = sharedClient();
    return client ? client->GetMainBrowser() : nullptr;
}

inline HWND browserWindowOf(const CefRefPtr<CefBrowser>& browser)
{
    return browser ? browser->GetHost()->GetWindowHandle() : nullptr;
}

// What every host window passes to CreateBrowser: a visible child of its own
// native window with an empty rectangle (CEF's SetAsChild), and browser
// settings at their defaults except plug-ins enabled.
inline void expectHostWindowCreation(int browserId, HWND host, const std::string& url)
{
    const cefsim::SimBrowserCreation creation = cefsim::SimBrowserControl::CreationOf(browserId);
    ASSERT_TRUE(creation.known);
    EXPECT_FALSE(creation.popup);
    EXPECT_EQ(creation.url, url);
    const CefWindowInfo& info = creation.window_info;
    EXPECT_EQ(info.style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP));
    EXPECT_EQ(info.style, 0x56010000u);
    EXPECT_EQ(info.parent_window, host);
    EXPECT_EQ(info.ex_style, 0u);
    EXPECT_EQ(CefString(&info.window_name).ToString(), "");
    EXPECT_EQ((std::vector<int>{info.x, info.y, info.width, info.height}), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(info.menu, nullptr);
    EXPECT_EQ(info.windowless_rendering_enabled, 0);
    EXPECT_EQ(info.transparent_painting_enabled, 0);
    EXPECT_EQ(info.window, nullptr);

    const CefBrowserSettings& settings = creation.settings;
    EXPECT_EQ(settings.size, sizeof(cef_browser_settings_t));
    EXPECT_EQ(settings.plugins, STATE_ENABLED);
    const cef_state_t cef_browser_settings_t::*states[] = {
        &cef_browser_settings_t::remote_fonts, &cef_browser_settings_t::javascript,
        &cef_browser_settings_t::javascript_open_windows, &cef_browser_settings_t::javascript_close_windows,
        &cef_browser_settings_t::javascript_access_clipboard, &cef_browser_settings_t::javascript_dom_paste,
        &cef_browser_settings_t::caret_browsing, &cef_browser_settings_t::universal_access_from_file_urls,
        &cef_browser_settings_t::file_access_from_file_urls, &cef_browser_settings_t::web_security,
        &cef_browser_settings_t::image_loading, &cef_browser_settings_t::image_shrink_standalone_to_fit,
        &cef_browser_settings_t::text_area_resize, &cef_browser_settings_t::tab_to_links,
        &cef_browser_settings_t::local_storage, &cef_browser_settings_t::databases,
        &cef_browser_settings_t::application_cache, &cef_browser_settings_t::webgl};
    for (const auto state : states)
        EXPECT_EQ(settings.*state, STATE_DEFAULT);
    const cef_string_t cef_browser_settings_t::*texts[] = {
        &cef_browser_settings_t::standard_font_family, &cef_browser_settings_t::fixed_font_family,
        &cef_browser_settings_t::serif_font_family, &cef_browser_settings_t::sans_serif_font_family,
        &cef_browser_settings_t::cursive_font_family, &cef_browser_settings_t::fantasy_font_family,
        &cef_browser_settings_t::default_encoding, &cef_browser_settings_t::accept_language_list};
    for (const auto text : texts)
        EXPECT_EQ((settings.*text).length, 0u);
    const int cef_browser_settings_t::*numbers[] = {
        &cef_browser_settings_t::windowless_frame_rate, &cef_browser_settings_t::default_font_size,
        &cef_browser_settings_t::default_fixed_font_size, &cef_browser_settings_t::minimum_font_size,
        &cef_browser_settings_t::minimum_logical_font_size};
    for (const auto number : numbers)
        EXPECT_EQ(settings.*number, 0);
    EXPECT_EQ(settings.background_color, 0u);
}

// Holds CEF's UI thread inside a task until release() (or destruction), so
// that a test can look at the state before the UI thread moves on.
class UiThreadHold {
public:
    UiThreadHold();
    ~UiThreadHold() { release(); }
    bool holding();
    void release();

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool released = false;
    };
    std::shared_ptr<State> state;
};

inline UiThreadHold::UiThreadHold()
    : state(std::make_shared<State>())
{
    std::shared_ptr<State> s = state;
    CefPostTask(TID_UI, new FunctionTask([s] {
                    std::unique_lock<std::mutex> lock(s->mutex);
                    s->entered = true;
                    s->changed.notify_all();
                    s->changed.wait(lock, [&] { return s->released; });
                }));
    std::unique_lock<std::mutex> lock(s->mutex);
    s->changed.wait_for(lock, std::chrono::seconds(10), [&] { return s->entered; });
}

inline bool UiThreadHold::holding()
{
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->entered && !state->released;
}

inline void UiThreadHold::release()
{
    std::lock_guard<std::mutex> lock(state->mutex);
    state->released = true;
    state->changed.notify_all();
}

// A flag that one thread sets and another waits for, without Qt's event loop.
class Latch {
public:
    void set()
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        changed.notify_all();
    }
    bool isSet()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return done;
    }
    // Whether it was set within the time.
    bool wait(int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return done; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
};

// Ends the process with a message when what it watches does not end in time,
// so that a deadlock reads as one and not as the test runner's time-out.
class Watchdog {
public:
    explicit Watchdog(std::string what, int timeoutMs = 30000)
        : thread([this, what, timeoutMs] {
            if (!disarmed.wait(timeoutMs)) {
                std::fprintf(stderr, "watchdog: %s did not end within %d ms\n", what.c_str(), timeoutMs);
                std::fflush(stderr);
                std::_Exit(3);
            }
        })
    {
    }
    ~Watchdog()
    {
        disarmed.set();
        thread.join();
    }

private:
    Latch disarmed;
    std::thread thread;
};

// A shown top-level window with a grid layout for the views under test.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        registerHostMetaTypes();
        top = new QWidget();
        top->setLayout(new QGridLayout());
        top->resize(640, 480);
        top->show();
    }

    void TearDown() override
    {
        delete top;
        top = nullptr;
        pump(5);
    }

    RecordingView* addView(const QString& url)
    {
        auto* view = new RecordingView(url, top);
        top->layout()->addWidget(view);
        return view;
    }

    QWidget* top = nullptr;
};

} // namespace hovtest
