#pragma once

#include "include/internal/cef_string.h"

#include <QString>

#include <string>

// Text between CEF's strings and the library's: both CefString and QString hold
// UTF-16, so a query's texts are copied across unit by unit, without a detour
// through UTF-8.
class HovCefText {
public:
    // A leading byte order mark is dropped, as QString::fromUtf8 drops it. The
    // result is an empty QString, never a null one, for an empty text.
    static QString fromCef(const CefString& text)
    {
        const QChar* units = reinterpret_cast<const QChar*>(text.c_str());
        int length = static_cast<int>(text.length());
        if (length > 0 && units[0] == QChar(QChar::ByteOrderMark)) {
            ++units;
            --length;
        }
        return length > 0 ? QString(units, length) : QString(QLatin1String(""));
    }

    static CefString toCef(const QString& text)
    {
        return CefString(reinterpret_cast<const CefString::char_type*>(text.utf16()),
                         static_cast<size_t>(text.size()), true);
    }

    // The UTF-8 form of a URL. URLs are ASCII nearly always: those are copied
    // unit by unit; anything else goes through CEF's own conversion.
    static std::string toUtf8Url(const CefString& url)
    {
        const CefString::char_type* units = url.c_str();
        const CefString::char_type* end = units + url.length();
        unsigned bits = 0;
        for (const CefString::char_type* unit = units; unit != end; ++unit)
            bits |= static_cast<unsigned>(*unit);
        if (bits >= 0x80)
            return url.ToString();
        return std::string(units, end);
    }
};
