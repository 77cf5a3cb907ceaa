// HovCefView: page events pushed to the page as "TriggerEventMessage".
#include "HovCefView.h"

#include "CefWindow.h"
#include "HovCefViewHandler.h"

#include "Logger.h"

#include "include/cef_process_message.h"
#include "include/cef_values.h"

#include <cstdint>

// Turns an event name and its values into one CEF process message and hands it to the shared
// client for broadcasting. The trigger methods and NotifyWindowSizeChanged are thin fronts: each
// fixes the event name, wraps its argument with one() if it has one, and calls triggerEvent. They
// drop its result, so a caller who must know the outcome has to call triggerEvent directly. False
// comes back for an empty name, a missing host window or a missing client; otherwise the client's
// own answer is returned.
bool HovCefView::triggerEvent(const QString& name, const QList<QVariant>& values)
{
    if (name.isEmpty() || !cefWindow)
        return false;
    CefRefPtr<HovCefViewHandler> handler = cefWindow->getHandler();
    if (!handler)
        return false;

    // Element 0 is the event name, then one element per value, without gaps.
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("TriggerEventMessage");
    // The list belongs to the message, so what is written through args below is already part of
    // what gets sent.
    CefRefPtr<CefListValue> args = message->GetArgumentList();
    // toStdString gives UTF-8, which CefString expects of narrow text, so non-Latin characters
    // survive here and in the string values below.
    args->SetString(0, name.toStdString());
    int index = 1;
    for (const QVariant& value : values) {
        // The switch goes by the stored type, not by what could be converted: a 64-bit integer is
        // not Int and ends up in the default branch.
        switch (value.type()) {
        case QVariant::Bool:
            args->SetBool(index, value.toBool());
            break;
        case QVariant::Int:
            args->SetInt(index, value.toInt());
            break;
        case QVariant::UInt:
            // The same 32 bits, read as signed.
            args->SetInt(index, static_cast<int>(static_cast<int32_t>(value.toUInt())));
            break;
        case QVariant::Double:
            args->SetDouble(index, value.toDouble());
            break;
        case QVariant::String:
            args->SetString(index, value.toString().toStdString());
            break;
        default:
            // The null holds the slot so later values keep their positions: values 5, a list, true
            // give 5 at index 1, null at 2 and true at 3. The message is still sent.
            args->SetNull(index);
            Logger::LogW(3, L"HovCef", L"unknown_type");
            break;
        }
        ++index;
    }
    // The message is complete before the client decides whether anything is sent.
    return handler->BroadcastProcessMessage(message);
}

namespace {

// An empty or null QString is still of type String, so the page gets an empty string rather than
// null.
QList<QVariant> one(const QString& value)
{
    return QList<QVariant>() << QVariant(value);
}

// Keeps the value as UInt, which triggerEvent sends as a signed int: 570 arrives as 570, but
// 3000000000 arrives as -1294967296.
QList<QVariant> one(unsigned int value)
{
    return QList<QVariant>() << QVariant(value);
}

} // namespace

void HovCefView::triggerAppInstallStartEvent(const QString& appId)
{
    triggerEvent("onAppInstallStart", one(appId));
}

// The ID travels as a number here, while the install and uninstall events send theirs as text.
void HovCefView::triggerAppLaunchedEvent(unsigned int appId)
{
    triggerEvent("onAppLaunched", one(appId));
}

void HovCefView::triggerAppManualUpdateStartEvent(const QString& appId)
{
    triggerEvent("onAppManualUpdateStarted", one(appId));
}

void HovCefView::triggerAppProcessCreatedEvent(unsigned int appId)
{
    triggerEvent("onAppProceeCreated", one(appId));
}

void HovCefView::triggerAppQuitEvent(unsigned int appId)
{
    triggerEvent("onAppQuit", one(appId));
}

void HovCefView::triggerAppUninstallStartEvent(const QString& appId)
{
    triggerEvent("onAppUninstallStart", one(appId));
}

void HovCefView::triggerAppUninstalledEvent(const QString& appId)
{
    triggerEvent("onAppUninstalled", one(appId));
}

void HovCefView::triggerBackgroundChangedEvent(const QString& background)
{
    triggerEvent("onBackgroundChanged", one(background));
}

void HovCefView::triggerCcuUpdatedEvent(const QString& ccu)
{
    triggerEvent("onCcuUpdated", one(ccu));
}

void HovCefView::triggerCountryLanguageUpdatedEvent(const QString& countryLanguage)
{
    triggerEvent("onCountryLanguageUpdated", one(countryLanguage));
}

void HovCefView::triggerInstalledAppsUpdatedEvent(const QString& apps)
{
    triggerEvent("onInstalledAppsUpdated", one(apps));
}

void HovCefView::triggerInstalledUnitsUpdatedEvent(const QString& units)
{
    triggerEvent("onInstalledUnitsUpdated", one(units));
}

void HovCefView::triggerMyRixInfoUpdatedEvent(const QString& info)
{
    // The name sent lacks the "My" of the method name, as in the next two methods; page code has
    // to match the string, not the method.
    triggerEvent("onUserRixInfoUpdated", one(info));
}

void HovCefView::triggerMyUserAccountInfoUpdatedEvent(const QString& info)
{
    triggerEvent("onUserAccountInfoUpdated", one(info));
}

void HovCefView::triggerMyUserStatusUpdatedEvent(const QString& status)
{
    triggerEvent("onUserStatusUpdated", one(status));
}

void HovCefView::triggerReconnectStatusUpdated(const QString& status)
{
    triggerEvent("onReconnectStatusUpdated", one(status));
}

void HovCefView::triggerRequestRecentContactCoordinatesEvent()
{
    // With no values the message holds only element 0, the event name.
    triggerEvent("onRequestRecentContactCoordinates", QList<QVariant>());
}

void HovCefView::triggerShowPredefineAppPage(const QString& page)
{
    triggerEvent("onShowPredefineAppPage", one(page));
}

void HovCefView::triggerShowRecentContactEvent(const QString& contact)
{
    triggerEvent("onShowRecentContact", one(contact));
}

void HovCefView::triggerShowSpecificAppPage(const QString& page)
{
    triggerEvent("onShowSpecificAppPage", one(page));
}

void HovCefView::triggerSyncStatusUpdated(const QString& status)
{
    // The event name carries "App", which the method name does not.
    triggerEvent("onAppSyncStatusUpdated", one(status));
}

void HovCefView::triggerThemeChangedEvent(const QString& theme)
{
    triggerEvent("onThemeChanged", one(theme));
}

void HovCefView::triggerUpdateUnreadNotifications(const QString& notifications)
{
    triggerEvent("onUpdateUnReadNotifications", one(notifications));
}

void HovCefView::triggerUserAvatarUpdatedEvent(const QString& avatar)
{
    triggerEvent("onUserAvatarUpdated", one(avatar));
}

void HovCefView::triggerUserInfoUpdatedEvent(const QString& info)
{
    triggerEvent("onUserInfoUpdated", one(info));
}

// Goes out as a single number through the unsigned one(), with the same signed reading from
// 2147483648 upwards.
void HovCefView::NotifyWindowSizeChanged(unsigned int size)
{
    triggerEvent("onWindowSizeChanged", one(size));
}
